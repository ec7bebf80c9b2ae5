#include "engine/Core/Debug.h"

int main() {
  engine::Debug::Log("hv-client");
  return 0;
}
