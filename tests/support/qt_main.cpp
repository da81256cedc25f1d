// main() for tests that drive Qt: one QApplication for the whole binary, on the offscreen
// platform unless the environment asks for another, so no display is needed (also when CTest
// lists the cases at build time).
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
