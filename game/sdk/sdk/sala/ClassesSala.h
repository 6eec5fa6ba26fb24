#pragma once
#include "sdk/sala/Balao.h"
#include "sdk/sala/CaixaTempo.h"
#include "sdk/sala/ResultadoExp.h"
#include <QObject>
#include <QVariantMap>

// Class-level constants of the box button, the boss balloon and the results
// view as class objects, and the base balloons' text handling: the same in
// the game's classes and the app's.
namespace ClassesSala {

QObject* constantes(std::initializer_list<std::pair<const char*, int>> valores);

QObject* caixa();

QObject* balaoChefe();

QObject* resultado();

// The base balloon: `text` clears the field and sets the plain form.
void definirTexto(Text* campo, const QString& t);

// `format`: size (px), bold (bool), align ("left", "center"), leading (px).
void formatar(Text* campo, const QVariantMap& f);

// The NPC balloon: the text in a paragraph, its plain form kept, narrowed for short lines.
QString textoNpc(Text* campo, const QString& t);

QVariantMap formatoNpc();
QVariantMap formatoChefe();
}  // namespace ClassesSala
