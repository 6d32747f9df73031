// store_writer <folder> <prefix> <count>
// Another process that uses a store. It writes <count> records under <prefix> and prints the name
// of each once it is saved; a failure ends it with the failure's code as the last line.

#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/await.h"

#include <QCoreApplication>

#include <iostream>

using namespace veltram;

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    platform::EncryptedStore store(arguments.value(1));
    try {
        for (int index = 0; index < arguments.value(3).toInt(); ++index) {
            const QString name = arguments.value(2) + QString::number(index);
            test::await(store.write(name, "value of " + name));
            std::cout << name.toStdString() << std::endl;
        }
    } catch (const PlatformError& error) {
        std::cout << error.code().toStdString() << std::endl;
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
