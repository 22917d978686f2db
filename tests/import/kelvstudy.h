// kelvstudy.h — a file of the earlier noise program, written from its description: two
// roadways with traffic, a wall on the first one, three receivers (two stacked at one place)
// and a matrix of shielding factors.
#pragma once

namespace vek::test {

inline const char* const kKelvStudy =
    "*N\n"
    "TWO ROADS, A WALL AND THREE RECEIVERS\n"
    "PLAN Y\n"
    "1\n"
    "GENERAL DATA\n"
    "2 2\n"
    "MAIN ST\n"
    "CARS 1200 55\n"
    "MT 50 50\n"
    "HT 30 50\n"
    "L /\n"
    "M1 0 0 100\n"
    "M2 500 0 100\n"
    "M3 1000 0 100\n"
    "L /\n"
    "SECOND RD\n"
    "CARS 800 45\n"
    "L /\n"
    "S1 0 300 100\n"
    "S2 1000 300 100\n"
    "L /\n"
    "3 1\n"
    "WALL 1\n"
    "W1 0 50 112 100 1.0 3\n"
    "W2 1000 50 112 100\n"
    "S /\n"
    "1 1\n"
    "5 3\n"
    "R1 500 100 105\n"
    "R2 500 200 105\n"
    "'R 2B' 500 200 115\n"
    "6 1\n"
    "PART ONE\n"
    "6 2\n"
    "THE LINE AFTER THE HEADER\n"
    "0 5 0 2*4.5 0\n"
    "7/\n";

}  // namespace vek::test
