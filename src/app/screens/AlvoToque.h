#pragma once
#include <functional>

class Node;

// Makes a node a tap target that dims while pressed: the release over it
// runs the action, unless the touch became a scroll drag.
class AlvoToque {
public:
    static void ligar(Node* alvo, std::function<void()> acao);
};
