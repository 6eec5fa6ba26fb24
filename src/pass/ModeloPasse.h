#pragma once
#include "RegistrosPasse.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// Everything the client knows of the player's battle pass. The protocol
// writes the fields as replies arrive and then announces the change with
// avisar(); everyone else only reads. Each reply replaces its own part
// wholesale, nothing is merged.
class ModeloPasse : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vornak.pass.ModeloPasse")
    // The scalar fields, also readable by name from other modules.
    Q_PROPERTY(int estado MEMBER estado)
    Q_PROPERTY(int versaoServidor MEMBER versaoServidor)
    Q_PROPERTY(int versaoConfig MEMBER versaoConfig)
    Q_PROPERTY(bool temEstado MEMBER temEstado)
    Q_PROPERTY(int temporada MEMBER temporada)
    Q_PROPERTY(int nivel MEMBER nivel)
    Q_PROPERTY(int pontosNoNivel MEMBER pontosNoNivel)
    Q_PROPERTY(int pontosPorNivel MEMBER pontosPorNivel)
    Q_PROPERTY(int nivelMax MEMBER nivelMax)
    Q_PROPERTY(int pontosLoja MEMBER pontosLoja)
    Q_PROPERTY(int premium MEMBER premium)
    Q_PROPERTY(int resgatadoGratis MEMBER resgatadoGratis)
    Q_PROPERTY(int resgatadoPremium MEMBER resgatadoPremium)
    Q_PROPERTY(bool temConfig MEMBER temConfig)
    Q_PROPERTY(bool temMissoes MEMBER temMissoes)
    Q_PROPERTY(bool temLoja MEMBER temLoja)
    Q_PROPERTY(bool aberto READ aberto)
    Q_PROPERTY(int quantasMissoesProntas READ quantasMissoesProntas)
    Q_PROPERTY(int quantosNaLoja READ quantosNaLoja)
public:
    // The four change events (each also a signal of the same name).
    static constexpr const char* ESTADO = "passeEstado";
    static constexpr const char* CONFIG = "passeConfig";
    static constexpr const char* MISSOES = "passeMissoes";
    static constexpr const char* LOJA = "passeLoja";

    explicit ModeloPasse(QObject* parent = nullptr) : QObject(parent) {}

    // Season state (replies 1 and 2).
    int estado = -1;  // -1 not yet known, 0 closed, 1 open, 2 claiming only
    int versaoServidor = 0;
    int versaoConfig = 0;
    bool temEstado = false;
    int temporada = 0;
    int nivel = 0;
    int pontosNoNivel = 0;
    int pontosPorNivel = 100;
    int nivelMax = 30;
    int pontosTotais = 0;
    int pontosLoja = 0;
    int premium = 0;  // 0 none, 1 Hero, 2 Legend
    int resgatadoGratis = 0;
    int resgatadoPremium = 0;
    int semanaAtual = 1;
    int semanas = 4;
    QDateTime inicio, fim, fimResgate;  // invalid: none
    int precoHeroi = 0;
    int precoLenda = 0;
    int bonusHeroi = 0;
    int bonusLenda = 0;
    int brindeLenda = 0;
    int cartaoHeroi = 0;
    int cartaoLenda = 0;
    bool compraNivelLigada = false;
    int precoNivel = 0;

    // Configuration, progress and shop (replies 20, 3 and 4).
    bool temConfig = false;
    bool temMissoes = false;
    bool temLoja = false;
    QMap<int, NivelPasse> niveis;
    QList<MissaoPasse> missoes;
    QMap<int, ProgressoMissao> progresso;
    QList<ItemLojaPasse> loja;

    // Sends the event named `tipo` to every listener.
    void avisar(const QString& tipo);

    // Derived, computed on every read.
    bool aberto() const { return estado == 1 || estado == 2; }
    bool soResgate() const { return estado == 2; }
    bool temPremium() const { return premium == 1 || premium == 2; }
    QString nomePremium() const;
    int bonusAtivo() const;
    int pendentesGratis() const;
    int pendentesPremium() const;
    bool temNivelParaPegar() const { return pendentesGratis() > 0 || pendentesPremium() > 0; }
    bool temDiarias() const;
    QList<int> missoesProntas() const;
    QString textoTemporada() const;
    int quantasMissoesProntas() const { return int(missoesProntas().size()); }
    int quantosNaLoja() const { return int(loja.size()); }

    // Queries.
    const NivelPasse* nivelInfo(int n) const;
    QList<MissaoPasse> missoesDaSemana(int s) const;
    bool semanaAberta(int s) const { return s <= semanaAtual; }
    QDateTime aberturaDaSemana(int s) const;
    ProgressoMissao progressoDe(int id) const { return progresso.value(id); }
    int prontasDaSemana(int s) const;

signals:
    void passeEstado();
    void passeConfig();
    void passeMissoes();
    void passeLoja();
    // Every event, by name, for listeners that follow all four.
    void mudou(const QString& tipo);
};
