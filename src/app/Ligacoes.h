#pragma once
#include "net/Servidor.h"
#include "ui/Controles.h"
#include <QString>
#include <functional>

class Tela;
class VornakCelular;

// Pieces the controller calls that live in other subsystems. Each one not
// wired yet stays empty, and the controller treats it as not available.
struct Ligacoes {
    // Launch flow, started 450 ms after the opening screen shows.
    std::function<void(VornakCelular&)> iniciarAbertura;
    // Screen factories; empty means the app's own screen (tests put stand-ins here).
    std::function<Tela*(VornakCelular&, const QString& mensagem, Controles::Mensagem tipo,
                             const QString& usuario)> telaEntrar;
    std::function<Tela*(VornakCelular&)> telaCadastro;
    std::function<Tela*(VornakCelular&)> telaInicio;
    std::function<Tela*(VornakCelular&, const Servidor&)> telaPersonagem;
    // Starts the game session with the session key.
    std::function<void(VornakCelular&, const Servidor&, const QString& chave)> iniciarSessao;
};
