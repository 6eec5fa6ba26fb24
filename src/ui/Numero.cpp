#include "ui/Numero.h"
