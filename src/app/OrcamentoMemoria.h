#pragma once
#include <QString>
#include <memory>

// How much memory one entry into the game costs and whether another fits.
// Each run of the game leaves memory behind, so a further entry in the same
// run is refused when it would not fit, and the player is asked to reopen
// the app. The first entry of a run is always allowed.
class OrcamentoMemoria {
public:
    static constexpr double LIMITE_MEMORIA_MB = 700;  // app memory above which no further entry (no device reading)
    static constexpr double PICO_MAXIMO_MB = 950;     // highest the app may reach during an entry (no device reading)
    static constexpr double CUSTO_MINIMO_MB = 550;    // smallest cost assumed for one entry
    static constexpr double RESERVA_MINIMA_MB = 400;
    static const char* const ARQUIVO_TESTE;           // desktop build: "total,livre" in MB

    // Memory that must stay available on the device after an entry.
    static double reserva(double totalMb);

    // Refreshes the device reading: the test file on the desktop build,
    // /proc/meminfo on Android (arriving later), nothing elsewhere. A failed
    // reading keeps the values of the last good one.
    void lerMemoriaAparelho();
    // Whether another entry would not fit; logs the account of it.
    bool memoriaCheia() const;

    void contarEntrada() { ++entradas_; }
    void sessaoCustou(double mb);
    int entradas() const { return entradas_; }
    double custoSessaoMb() const { return custoSessaoMb_; }
    double memoriaTotalMb() const { return totalMb_; }
    double memoriaLivreMb() const { return livreMb_; }
    // The process's own memory in MB.
    static double appMb();
    // "memoria depois da sessao: ..." line, after a forced collection.
    static void registrarDepois();

private:
    void lerMeminfo(const QByteArray& texto);

    double totalMb_ = -1, livreMb_ = -1;
    double custoSessaoMb_ = 0;
    int entradas_ = 0;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);  // a late reading after the end does nothing
};
