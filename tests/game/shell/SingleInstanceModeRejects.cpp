// Must not compile: a public constructor breaks the single-instance rule. CTest builds it
// and expects the compiler to refuse it.
#include "shell/SingleInstanceMode.h"

class Public : public SingleInstanceMode<Public> {
  public:
    Public() = default;
};

int main() {
    Public::Instance();
}
