# veltram_check_service_settings(): refuses a service origin or an extra certificate that a
# build must not carry. A certificate trusted besides the system's lets whoever holds its key
# speak for the service, so only a build for the service on this machine (the demonstration's
# loopback origin) may name one.
function(veltram_check_service_settings)
    if(NOT VELTRAM_SERVICE_ORIGIN MATCHES "^https://[a-z0-9.-]+(:[0-9]+)?$")
        message(FATAL_ERROR "VELTRAM_SERVICE_ORIGIN must be https://host or https://host:port")
    endif()
    if(VELTRAM_EXTRA_CA_CERTIFICATE STREQUAL "")
        return()
    endif()
    if(NOT VELTRAM_SERVICE_ORIGIN MATCHES "^https://127\\.0\\.0\\.1(:[0-9]+)?$")
        message(FATAL_ERROR "VELTRAM_EXTRA_CA_CERTIFICATE is only for the loopback origin "
            "https://127.0.0.1, not for ${VELTRAM_SERVICE_ORIGIN}: leave it empty")
    endif()
    if(NOT EXISTS "${VELTRAM_EXTRA_CA_CERTIFICATE}"
       OR IS_DIRECTORY "${VELTRAM_EXTRA_CA_CERTIFICATE}")
        message(FATAL_ERROR
            "VELTRAM_EXTRA_CA_CERTIFICATE names no file: ${VELTRAM_EXTRA_CA_CERTIFICATE}")
    endif()
endfunction()
