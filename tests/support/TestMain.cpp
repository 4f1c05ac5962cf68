// Test entry point: the Qt application (offscreen by default) and the platform's application
// object exist for every test.
#include "platform/Forms.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    quoril::Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
