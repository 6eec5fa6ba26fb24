/*
 * Defines the destructor that frees the owned bridge through its unique_ptr.
 */
#include "session/AnfitriaoSessao.h"
#include "net/Ponte.h"

PonteDoApp::~PonteDoApp() = default;
