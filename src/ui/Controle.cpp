#include "ui/Controle.h"
