#include "engine/core/World.h"
int main() { return 0; }
