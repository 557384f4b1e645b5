/*
 * Maps the reply envelope's ServiceCode, ErrorResult and Result to their JSON keys, under the
 * Optional rule.
 */
#include "KRBasicHTTPResponseObject.h"

VL_SCHEMA(KRBasicHTTPResponseObject, nullptr, JSONRule::Optional,
          jsonField("ServiceCode", &KRBasicHTTPResponseObject::ServiceCode),
          jsonField("ErrorResult", &KRBasicHTTPResponseObject::ErrorResult),
          jsonField("Result", &KRBasicHTTPResponseObject::Result))
