// main.cpp — starts the window system and hands over to the program's entry.
#include <QApplication>

#include "app/newprapp.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("VEK");
    return vek::OwlMain(argc, argv);
}
