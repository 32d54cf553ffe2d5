#include "errorreport.h"
