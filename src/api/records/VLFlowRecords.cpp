/*
 * Registers the JSON schemas of the flow records: each VL_SCHEMA maps wire key names to members
 * under one rule and names no parent schema. VLTaskRate's schema is recursive, because its
 * "TaskId" key holds a list of VLTaskRate.
 */
#include "VLFlowRecords.h"

// Required here and for VLParameters; the progress and rate schemas below use Optional, so only
// these two demand every listed key.
VL_SCHEMA(VLParameterList, nullptr, JSONRule::Required, jsonField("Default", &VLParameterList::Default),
          jsonField("Description", &VLParameterList::Description), jsonField("Key", &VLParameterList::Key),
          jsonField("Value", &VLParameterList::Value), jsonField("Must", &VLParameterList::Must))

VL_SCHEMA(VLParameters, nullptr, JSONRule::Required, jsonField("ParameterList", &VLParameters::ParameterList))

VL_SCHEMA(ProgressPartial, nullptr, JSONRule::Optional,
          jsonField("PartialStepIndex", &ProgressPartial::PartialStepIndex),
          jsonField("Error", &ProgressPartial::Error), jsonField("Id", &ProgressPartial::Id),
          jsonField("Rate", &ProgressPartial::Rate), jsonField("Status", &ProgressPartial::Status),
          jsonField("Percent", &ProgressPartial::Percent))

VL_SCHEMA(VLTaskProgresses, nullptr, JSONRule::Optional, jsonField("BusinessId", &VLTaskProgresses::BusinessId),
          jsonField("Error", &VLTaskProgresses::Error), jsonField("Id", &VLTaskProgresses::Id),
          jsonField("Rate", &VLTaskProgresses::Rate), jsonField("Status", &VLTaskProgresses::Status),
          jsonField("PartialProgresses", &VLTaskProgresses::PartialProgresses))

VL_SCHEMA(VLTaskRate, nullptr, JSONRule::Optional, jsonField("TaskId", &VLTaskRate::TaskId),
          jsonField("Error", &VLTaskRate::Error), jsonField("Rate", &VLTaskRate::Rate))
