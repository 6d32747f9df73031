/*
 * Maps each kind of store failure to an error code and a Russian sentence for the user.
 */
#include "platform/encrypted_store/store_error.h"

#include "platform/secure_store.h"

namespace veltram::platform {

// Only builds the error; the caller throws it, as `check` in sqlite.cpp does.
PlatformError storeError(StoreFault fault) {
    switch (fault) {
    // Sqlite's `check` also picks this for SQLITE_ERROR, so a missing table counts as damage.
    case StoreFault::damaged:
        return {"store_damaged", "Файл защищённого хранилища повреждён"};
    case StoreFault::damagedRecord:
        return {damagedRecordCode, "Запись в защищённом хранилище повреждена"};
    case StoreFault::damagedKeyRecord:
        return {"key_record_damaged", "Сведения о ключе защищённого хранилища повреждены"};
    case StoreFault::newerFormat:
        return {"store_newer", "Данные сохранены более новой версией. Обновите приложение"};
    case StoreFault::keyUnavailable:
        return {"key_unavailable", "Не удалось получить ключ защищённого хранилища. "
                                   "Разблокируйте системную связку ключей и повторите"};
    case StoreFault::keyFileMissing:
        return {"key_file_missing", "Не найден файл с ключом защищённого хранилища"};
    case StoreFault::wrongKey:
        return {"wrong_key", "Ключ не подходит к защищённому хранилищу"};
    case StoreFault::busy:
        return {"store_busy", "Защищённое хранилище занято другой копией приложения"};
    case StoreFault::diskFull:
        return {"disk_full", "Не удалось сохранить данные: на диске нет места"};
    // Leaves the switch for the return below, which also covers a value outside the enumerators;
    // without a `default`, compilers can warn when a new fault has no case.
    case StoreFault::inaccessible:
        break;
    }
    return {"store_inaccessible", "Не удалось обратиться к защищённому хранилищу"};
}

} // namespace veltram::platform
