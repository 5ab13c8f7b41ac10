// Variant access to published properties.

#include "rtl/TypInfo.h"
#include "rtl/Variants.h"

Variant fw_detail::VariantFromProperty(const TPropAccessor&, TObject*, PPropInfo AInfo) {
  throw EPropertyConvertError::CreateFmt("Invalid property type: %s", {AInfo ? AInfo->Name : String()});
}

void fw_detail::VariantToProperty(const TPropAccessor&, TObject*, PPropInfo AInfo, const Variant&) {
  throw EPropertyConvertError::CreateFmt("Invalid property type: %s", {AInfo ? AInfo->Name : String()});
}
