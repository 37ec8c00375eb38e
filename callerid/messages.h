// The main window's own messages, both parameters 0 unless said.
#pragma once

enum : unsigned {
  UM_MDMF_READY = 1025,       // posted by the framing, decoded by DecodeMdmf
  UM_SDMF_READY = 1026,       // posted by the framing, decoded by DecodeSdmf
  UM_CALL_READY = 1027,       // sent by the decoders, handled by CompleteCall
  UM_FORMATTED_READY = 1028,  // posted by the framing, decoded by DecodeFormatted
  UM_LABELLED_READY = 1029,   // posted by the framing, decoded by DecodeLabelled
  UM_RING_HEARD = 1030,       // posted for each ring, wParam its number in the call
};
