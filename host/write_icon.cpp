// A build step: writes the program's icon to the file named on the command line.

#include "host/program_icon.h"

#include <QFile>

int main(int argc, char** argv) {
    if (argc != 2)
        return EXIT_FAILURE;
    const QByteArray icon = veltram::host::ProgramIconFile();
    QFile file(QFile::decodeName(argv[1]));
    const bool written =
        file.open(QFile::WriteOnly) && file.write(icon) == icon.size() && file.flush();
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}
