#pragma once
#include <QMap>
#include <QStringList>
#include <functional>

class Stage;
class ManualClock;

// What a capture builds on: the stage at the asked size and the clock the
// tool advances to the asked time after the build.
struct CapturaContexto {
    Stage& palco;
    ManualClock& relogio;
    QStringList argumentos;  // extra "chave=valor" arguments of the tool
    quint32 semente = 1;     // the demo server's battles; 0: from the clock

    // The value of the first "chave=..." argument, or `padrao`.
    QString argumento(const QString& chave, const QString& padrao = {}) const;
};

// The named views that vornak-capture can render.
class Capturas {
public:
    using Montar = std::function<void(CapturaContexto&)>;
    void adicionar(const QString& nome, const QString& descricao, Montar montar);
    bool tem(const QString& nome) const { return itens_.contains(nome); }
    void montar(const QString& nome, CapturaContexto& ctx) const;
    QStringList nomes() const { return itens_.keys(); }
    QString descricao(const QString& nome) const { return itens_.value(nome).descricao; }

private:
    struct Item {
        QString descricao;
        Montar montar;
    };
    QMap<QString, Item> itens_;
};
