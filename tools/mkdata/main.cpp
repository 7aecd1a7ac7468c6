// mkdata <folder>: writes the sample data set, the game's "/Res" tree.
#include "DataSet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata <folder>\n");
        return 2;
    }
    std::string error;
    if (!mkdata::WriteDataSet(argv[1], error)) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
