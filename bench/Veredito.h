#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

// Shared by the benchmark programs: the time per iteration of a loop, kept by
// name for the verdict, and the one verdict line each program prints.
class Veredito {
public:
    // Runs the benchmark's loop and keeps its time per iteration (µs) under `nome`.
    template <typename Corpo>
    void medir(benchmark::State& state, const std::string& nome, Corpo corpo)
    {
        const auto inicio = std::chrono::steady_clock::now();
        for (auto _ : state)
            corpo();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count();
        if (state.iterations() > 0)
            us_[nome] = us / double(state.iterations());
    }
    bool tem(const std::string& nome) const { return us_.count(nome) > 0; }
    double us(const std::string& nome) const { return tem(nome) ? us_.at(nome) : 0; }

    // "<figure> (meta <target>) ATINGIDA|NAO ATINGIDA"
    static void linha(const std::string& figura, const std::string& meta, bool atingida)
    {
        std::printf("%s (meta %s) %s\n", figura.c_str(), meta.c_str(), atingida ? "ATINGIDA" : "NAO ATINGIDA");
    }

private:
    std::map<std::string, double> us_;
};
