// Makes the build's module signing key pair: <dir>/secret.key (64 bytes,
// owner-only) and <dir>/public.key (32 bytes). Run once by CMake at the
// first configure of a build folder; never overwrites a key.
#include <sodium.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>

static bool put(const std::string& path, const unsigned char* data, size_t n, mode_t mode)
{
    FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f)
        return false;
    chmod(path.c_str(), mode);
    const bool ok = std::fwrite(data, 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc != 2 || sodium_init() < 0) {
        std::fprintf(stderr, "usage: keygen <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    if (!put(dir + "/secret.key", sk, sizeof sk, 0600) || !put(dir + "/public.key", pk, sizeof pk, 0644)) {
        std::fprintf(stderr, "keygen: cannot write the keys in %s\n", dir.c_str());
        sodium_memzero(sk, sizeof sk);
        return 1;
    }
    sodium_memzero(sk, sizeof sk);
    return 0;
}
