#pragma once

// Qualified names of the app's own classes in its class space, with the
// members that code loaded into a session's space (the injection module,
// which links only the platform) reaches by name. The app side defines the
// classes under these names and the loaded side looks them up by them; a
// test drives the real classes through the loaded module.
namespace AppName {

// The app's loading screen; class-level `LoadingScreenCurrent` is the open screen or null.
constexpr const char* LoadingScreen = "vornak.session.TelaCarregamento";
constexpr const char* LoadingScreenCurrent = "atual";
//   (double percent): the game's own loader progress, 0 to 100.
constexpr const char* LoadingScreenLoaderProgress = "progressoCarregador";
//   (): the game's hall is up; the screen fades out.
constexpr const char* LoadingScreenHallReady = "salaoPronto";

// The app's timing helpers, in the app's frame rate.
constexpr const char* Time = "vornak.base.Tempo";
//   int (double n): frames for n frames written at 25 per second.
constexpr const char* TimeFrames = "quadros";
//   double (double s): seconds for s seconds of the game.
constexpr const char* TimeSeconds = "segundos";

}  // namespace AppName
