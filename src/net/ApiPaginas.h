#pragma once
#include <QList>
#include <QString>
#include <QXmlStreamReader>

// One character of the character list page.
struct Personagem {
    QString apelido;
    int nivel = 0;
    bool menino = true;
};

// Readers of the two per-server XML pages. Every "Item" element counts,
// at any depth.
class ApiPaginas {
public:
    // Real pages nest two or three levels; deeper text is refused as
    // malformed before it costs time.
    static constexpr int MAX_PROFUNDIDADE = 64;

    struct Personagens {
        bool valido = false;  // the text was well-formed XML
        QList<Personagem> lista;
        QString erro;  // why not, for the log
    };
    struct Estado {
        bool noAr = false;
        int jogadores = 0;
        bool valido = false;  // false: the scan stopped at malformed XML
        QString erro;
    };

    static Personagens lerPersonagens(const QString& xml);
    // What was counted before a parse error stands.
    static Estado lerEstado(const QString& xml);

    // An attribute as a whole number: cut toward zero, 0 when it is none.
    static int inteiro(const QString& texto);

private:
    // The next token, or an error once elements nest deeper than the limit.
    static QXmlStreamReader::TokenType proximo(QXmlStreamReader& r, int& profundidade);
};
