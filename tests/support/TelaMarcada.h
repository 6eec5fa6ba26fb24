#pragma once
#include "app/screens/Tela.h"

// Stands in for a launcher screen in flow tests: its name says which one the
// flow asked for, and it keeps the message and user it was given.
class TelaMarcada : public Tela {
public:
    TelaMarcada(Aplicativo* app, const QString& nome, const QString& mensagem = {}, const QString& usuario = {})
        : Tela(app), mensagem(mensagem), usuario(usuario)
    {
        setName(nome);
    }
    QString mensagem, usuario;
};
