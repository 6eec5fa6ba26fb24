#include "data/FilaCofre.h"
#include "runtime/Runtime.h"

void FilaCofre::usar(SecureStore* store)
{
    encerrar();
    store_ = store;
}

void FilaCofre::encerrar()
{
    fila_.clear();
    rodando_ = false;
    vivo_ = std::make_shared<bool>(true);  // answers still due find the old one gone
}

void FilaCofre::pedir(Tarefa tarefa)
{
    fila_.push_back(std::move(tarefa));
    bombear();
}

void FilaCofre::bombear()
{
    // A store that answers at once ends each job inside this loop; one that
    // answers later restarts the loop from its answer. Jobs asked for from
    // an answer join the queue instead of nesting.
    if (bombeando_)
        return;
    bombeando_ = true;
    while (!rodando_ && !fila_.empty()) {
        Tarefa t = std::move(fila_.front());
        fila_.pop_front();
        rodando_ = true;
        std::weak_ptr<bool> vivo = vivo_;
        auto respondida = std::make_shared<bool>(false);
        t([this, vivo, respondida](std::function<void()> depois) {
            if (*respondida || vivo.expired())
                return;
            *respondida = true;
            rodando_ = false;
            // The answer's own code runs whole before the next job starts,
            // also when it asks for more jobs.
            const bool dentro = bombeando_;
            bombeando_ = true;
            if (depois)
                Runtime::guard(depois);
            bombeando_ = dentro;
            bombear();
        });
    }
    bombeando_ = false;
}

void FilaCofre::ler(const QString& nome, SecureStore::ReadDone fim)
{
    pedir([this, nome, fim](auto acabou) {
        if (!disponivel()) {
            acabou([fim] {
                if (fim)
                    fim(SecureStore::Read::Failed, QByteArray());
            });
            return;
        }
        store_->read(nome, [acabou, fim](SecureStore::Read r, const QByteArray& dados) {
            acabou([fim, r, dados] {
                if (fim)
                    fim(r, dados);
            });
        });
    });
}

void FilaCofre::gravar(const QString& nome, const QByteArray& dados, SecureStore::Done fim)
{
    pedir([this, nome, dados, fim](auto acabou) {
        if (!disponivel()) {
            acabou([fim] {
                if (fim)
                    fim(false);
            });
            return;
        }
        store_->write(nome, dados, [acabou, fim](bool ok) {
            acabou([fim, ok] {
                if (fim)
                    fim(ok);
            });
        });
    });
}

void FilaCofre::apagar(const QString& nome, SecureStore::Done fim)
{
    pedir([this, nome, fim](auto acabou) {
        if (!disponivel()) {
            acabou([fim] {
                if (fim)
                    fim(false);
            });
            return;
        }
        store_->remove(nome, [acabou, fim](bool ok) {
            acabou([fim, ok] {
                if (fim)
                    fim(ok);
            });
        });
    });
}

void FilaCofre::depois(std::function<void()> fim)
{
    pedir([fim](auto acabou) { acabou(fim); });
}
