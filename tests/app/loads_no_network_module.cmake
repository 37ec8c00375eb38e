# Vantu's sockets are the system's own: the program may not need Qt's
# network module, which would bring Kerberos and the rest of its libraries
# into every running Vantu. ldd lists what loading it loads, directly or
# through another library.
#   cmake -DPROGRAM=<vantu> -P loads_no_network_module.cmake
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "lib(Qt6Network|krb5|gssapi_krb5|k5crypto|proxy)[^ ]*" unwanted "${libraries}")
if(unwanted)
  message(FATAL_ERROR "${PROGRAM} loads ${unwanted}")
endif()
# The check sees the libraries at all: the program needs Qt's core.
if(NOT libraries MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd lists no Qt library for ${PROGRAM}:\n${libraries}")
endif()
