#pragma once
#include "runtime/SecureStore.h"
#include <deque>
#include <functional>
#include <memory>

// The secure store's jobs, one at a time in the order they were asked
// for, so that a read sees every write and removal asked before it.
class FilaCofre {
public:
    FilaCofre() = default;
    FilaCofre(const FilaCofre&) = delete;
    FilaCofre& operator=(const FilaCofre&) = delete;

    // The store to use (not owned); drops every job of the previous one.
    void usar(SecureStore* store);
    SecureStore* store() const { return store_; }
    bool disponivel() { return store_ && store_->available(); }

    void ler(const QString& nome, SecureStore::ReadDone fim);
    void gravar(const QString& nome, const QByteArray& dados, SecureStore::Done fim);
    void apagar(const QString& nome, SecureStore::Done fim);
    // Runs `fim` once every job asked so far has ended.
    void depois(std::function<void()> fim);

    // Drops the jobs not started and the answer of the running one.
    void encerrar();

private:
    // A job: starts its store call and hands `acabou` the code to run when it answers.
    using Tarefa = std::function<void(std::function<void(std::function<void()>)> acabou)>;
    void pedir(Tarefa tarefa);
    void bombear();

    SecureStore* store_ = nullptr;
    std::deque<Tarefa> fila_;
    bool rodando_ = false;
    bool bombeando_ = false;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};
