#pragma once

#include <string>

// The German text for a system error number (errno), for messages where Qt's own text would be
// English. Numbers without a text of their own give "Systemfehler <n>".
std::string SystemErrorText(int error);
