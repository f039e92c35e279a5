#include "support/TemporaryWorkDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The ports' device objects deliver their notifications only while an application object
// exists, as in the program; its event loop need not run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const TTemporaryWorkDir workDir;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
