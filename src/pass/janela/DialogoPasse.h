#pragma once
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include <QList>
#include <QPointer>
#include <functional>

class ArtePasse;
class Shape;

// An inner dialog of the pass window: the dimming layer, the frame art
// centred on the stage, a title (art or text), the content holder and the
// round close spot at the frame's top right.
class DialogoPasse : public Node {
    Q_OBJECT
public:
    static constexpr int LARGURA = 561;
    static constexpr int ALTURA = 321;

    DialogoPasse(ArtePasse& kit, const QString& titulo, const QString& arteTitulo = QString());
    ~DialogoPasse() override;

    Node* conteudo() const { return conteudo_; }
    Node* moldura() const { return moldura_; }
    Node* hotspot() const { return fechar_; }
    // Kept to be disposed with the dialog.
    QObject* guardar(QObject* o);
    template<class T>
    T* guardar(T* o)
    {
        guardar(static_cast<QObject*>(o));
        return o;
    }
    std::function<void(DialogoPasse*)> aoFechar;

    Q_INVOKABLE void fechar();
    Q_INVOKABLE void dispose();
    bool encerrado() const { return encerrado_; }

private:
    static Node* faixaTitulo(const QString& titulo);
    QPointer<ArtePasse> kit_;
    Node* moldura_ = nullptr;
    Node* conteudo_ = nullptr;
    Shape* fechar_ = nullptr;
    QList<QPointer<QObject>> guardados_;
    bool encerrado_ = false;
};

// Disposes an object of the pass or the game: its dispose() when it has
// one, else destroyed as a node, else deleted. Errors are swallowed.
void descartarPasse(QObject* o);
