#pragma once

#include <QString>

#include <string>

// Texts of the Qt-free layers in the user's language: they are made there as German sources of
// the context "CoreMessage" and translated here, where they are shown.
[[nodiscard]] QString CoreMessage(const std::string& source);

// The translated text for a system error number (errno).
[[nodiscard]] QString SystemErrorMessage(int error);
