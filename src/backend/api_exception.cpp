#include "backend/api_exception.h"

#include "platform/http/http_error.h"

namespace veltram {

ApiException toApiException(const std::exception_ptr& failure) {
    using platform::HttpError;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& exception) {
        return exception;
    } catch (const CancelledError&) {
        throw;
    } catch (const HttpError& error) {
        return ApiException(error.message());
    } catch (...) {
        // The transport's boundary: whatever else broke the exchange gets the general sentence.
        return ApiException(HttpError(HttpError::Kind::other).message());
    }
}

} // namespace veltram
