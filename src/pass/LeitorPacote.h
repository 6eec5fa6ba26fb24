#pragma once
#include <QDateTime>
#include <QPointer>
#include <QString>

class QObject;

// Reads a game PackageIn through its QMetaObject, checking after every
// read that the packet still had the bytes: a short body throws ErroPasse
// naming the field instead of answering zeros.
class LeitorPacote {
public:
    explicit LeitorPacote(QObject* pacote);

    int byteSemSinal(const char* campo);
    int inteiro(const char* campo);
    bool booleano(const char* campo);
    QString texto(const char* campo);
    QDateTime data(const char* campo);
    int restam() const;  // bytes left in the body
    // A list length, refused outside 0..LISTA_MAX, or when that many items
    // of at least `minimo` bytes each cannot be in what is left.
    int tamanho(const char* campo, int minimo = 1);

private:
    void precisa(int bytes, const char* campo) const;
    void conferir(bool chamou, const char* campo) const;
    QPointer<QObject> p_;
};
