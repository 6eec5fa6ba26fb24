#pragma once
#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Bytes read from a socket and not yet taken, kept in one allocation that
// is reused from read to read: the socket is read straight into its spare
// room, what is taken only moves a start mark, and the unread rest is moved
// to the front only once the taken part is large.
class BufferEntrada {
public:
    // Capacity kept once everything has been taken; a larger buffer (after
    // one huge message) is let go.
    static constexpr qsizetype RETIDO_MAXIMO = 1024 * 1024;

    // Appends all that `origem` holds now. Answers the bytes read.
    qint64 lerDe(QIODevice& origem);

    // The buffer and where its unread part starts.
    const QByteArray& bytes() const { return bytes_; }
    qsizetype inicio() const { return inicio_; }
    qsizetype disponivel() const { return bytes_.size() - inicio_; }
    bool vazio() const { return disponivel() == 0; }

    void consumir(qsizetype n);
    // Hands over everything from `de` to the end, without a copy: the
    // allocation itself goes, and the buffer is left empty.
    QByteArray tomarAteOFim(qsizetype de);
    // Takes back an allocation handed over by tomarAteOFim once nobody else
    // holds it, so the next read needs no new memory.
    void devolver(QByteArray&& usado);
    void limpar();

private:
    void abrirEspaco(qsizetype n);

    QByteArray bytes_;
    qsizetype inicio_ = 0;
};
