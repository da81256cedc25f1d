// The page's program: for now only the modules, linked as the page will use them.
#include "codepage/cp932.h"

int main() {
    revo::codepage::Cp932Codec codec;
    return codec.canEncode(U'A') ? 0 : 1;
}
