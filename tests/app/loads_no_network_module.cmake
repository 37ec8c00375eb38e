# Vantu's sockets are the system's own: neither the program nor its window
# module may need Qt's network module, which would bring Kerberos and the
# rest of its libraries into every running Vantu. ldd lists what loading
# each one loads, directly or through another library.
#   cmake -DMODULE=<vantu-window.so> -DPROGRAM=<vantu> -P loads_no_network_module.cmake
foreach(file ${MODULE} ${PROGRAM})
  execute_process(COMMAND ldd ${file} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd cannot read ${file}")
  endif()
  string(REGEX MATCHALL "lib(Qt6Network|krb5|gssapi_krb5|k5crypto|proxy)[^ ]*" unwanted "${libraries}")
  if(unwanted)
    message(FATAL_ERROR "${file} loads ${unwanted}")
  endif()
endforeach()
# The check sees the libraries at all: the module needs Qt's core.
execute_process(COMMAND ldd ${MODULE} OUTPUT_VARIABLE libraries)
if(NOT libraries MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd lists no Qt library for ${MODULE}:\n${libraries}")
endif()
