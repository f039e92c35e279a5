/*
 * Checks that SystemErrorText gives German texts for common errno values, the same one for EACCES
 * and EPERM, and names the bare number for 12345.
 */
#include "core/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(SystemErrorTest, TheUsualFileFailuresReadInGerman) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "Datenträger voll"},   {EROFS, "Schreibgeschützt"},
        {EACCES, "Zugriff verweigert"}, {EPERM, "Zugriff verweigert"},
        {EFBIG, "Datei zu groß"},       {ENOENT, "Datei oder Verzeichnis nicht vorhanden"},
        {12345, "Systemfehler 12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemErrorText(c.error), c.text) << c.error;
}
