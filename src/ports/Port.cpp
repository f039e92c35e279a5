#include "Port.h"

bool TQDPort::Connect() {
    if (Box)
        Box->ShowResult(Connected());
    return Connected();
}
