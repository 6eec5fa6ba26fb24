#pragma once

// The VIP pictures compiled into the module: name (the PNG's file name
// without ".png") and bytes. Constant data; the build generates it.
namespace ArteVipBytes {
struct Figura {
    const char* nome;
    const unsigned char* dados;
    unsigned long tamanho;
};
const Figura* lista(int* n);
}  // namespace ArteVipBytes
