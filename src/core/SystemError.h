#pragma once

#include <string>

// The German text for a system error number (errno), for messages where Qt's own text would be
// English. Numbers without a text of their own give "Systemfehler <n>".
std::string SystemErrorText(int error);

// The same text as the untranslated source of context "CoreMessage", with "%1" in place of the
// number where the number is part of it, for the layers that show it translated.
const char* SystemErrorSource(int error);
