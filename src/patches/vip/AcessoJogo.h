#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Node.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QPointer>
#include <QStringList>

// How the app's VIP views reach the game: parts by style name from its
// component factory, texts by key, the player, the server configuration
// and its sound. Every reach is guarded: what is missing answers null or
// a default.
class AcessoJogo {
public:
    explicit AcessoJogo(ClassSpace* space) : space_(space) {}
    ClassSpace* espaco() const { return space_; }

    QObject* instancia(const char* nome, const char* campo = "Instance") const
    {
        return GameSpace::instance(space_, nome, campo);
    }
    QObject* fabrica() const { return instancia(GameName::ComponentFactory); }
    QObject* eu() const
    {
        QObject* pm = instancia(GameName::PlayerManager);
        return pm ? pm->property("Self").value<QObject*>() : nullptr;
    }
    QObject* config() const { return instancia(GameName::ServerConfigManager); }

    // A part of `estilo`, added under `pai` when one is given; null when the game has none.
    Node* parte(const QString& estilo, Node* pai = nullptr) const
    {
        QObject* o = GameSpace::call<QObject*>(fabrica(), "creatComponentByStylename", nullptr, estilo);
        return adotar(o, pai);
    }
    Node* objeto(const QString& estilo, const QVariantList& args, Node* pai = nullptr) const
    {
        QObject* o = GameSpace::call<QObject*>(fabrica(), "creatCustomObject", nullptr, estilo, args);
        return adotar(o, pai);
    }
    Node* figura(const QString& nome, Node* pai = nullptr) const
    {
        return adotar(GameSpace::call<QObject*>(fabrica(), "creatBitmap", nullptr, nome), pai);
    }
    QPointF ponto(const QString& estilo) const
    {
        return GameSpace::call<QVariant>(fabrica(), "creatCustomObject", QVariant(), estilo).toPointF();
    }
    void filtros(Node* n, const QString& conjunto) const
    {
        if (n)
            GameSpace::invoke(fabrica(), "applyFilters", static_cast<QObject*>(n), conjunto);
    }
    QString texto(const QString& chave, const QVariant& a0 = {}, const QVariant& a1 = {}) const
    {
        QObject* lang = space_ ? space_->classObject(QString::fromLatin1(GameName::LanguageMgr)) : nullptr;
        return GameSpace::call<QString>(lang, "GetTranslation", chave, chave, a0, a1);
    }
    QStringList dados(const QString& campo) const
    {
        return GameSpace::call<QStringList>(config(), "analyzeData", QStringList(), campo);
    }
    // The experience at which each VIP level begins, from the server.
    QVariantList tabelaVip() const
    {
        QObject* c = config();
        return c ? c->property("VIPExpNeededForEachLv").toList() : QVariantList();
    }
    // The top VIP level: the server table's length, 12 without one.
    int vipMax() const
    {
        const QVariantList t = tabelaVip();
        return t.isEmpty() ? 12 : int(t.size());
    }
    void som() const { GameSpace::invoke(instancia(GameName::SoundManager, "instance"), "play", QStringLiteral("008")); }
    void camada(QObject* item, int camada, int bloqueio) const
    {
        GameSpace::invoke(instancia(GameName::LayerManager), "addToLayer", item, camada, true, bloqueio, true);
    }
    bool eFrameOk(int codigo) const
    {
        QObject* ev = space_ ? space_->classObject(QString::fromLatin1(GameName::FrameEvent)) : nullptr;
        return ev && (codigo == ev->property("ENTER_CLICK").toInt() || codigo == ev->property("SUBMIT_CLICK").toInt());
    }

private:
    static Node* adotar(QObject* o, Node* pai)
    {
        Node* n = qobject_cast<Node*>(o);
        if (!n) {
            delete o;
            return nullptr;
        }
        if (pai)
            pai->addChild(n);
        return n;
    }
    QPointer<ClassSpace> space_;
};
