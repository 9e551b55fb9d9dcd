#pragma once
// The document's settings value: what its settings tables
// (app/document/DocumentSettings.h) read once, kept by the document and read
// by its modules through the station's role. Each member names its section
// and key.
#include <cstdint>
#include <string>

namespace qel {

struct DocumentSettings {
  // --- construction ---
  // The order limits, the confirmations, the modify override and the located
  // default are the send path's own rows (SendPathSettings.h), read once
  // there; they are not here.
  bool showAllocations = false;            // "PLWindow" "ShowAllocations"
  bool useBookQueue = false;               // "Rir" "UseBookQueue"
  bool highFrequencySweep = true;          // "OptionPointNClick" "HighFrequencySweep"
  int64_t timeSkew = -1;                   // "Rir" "TimeSkew"
  int32_t restrictStockTrading = 0;        // "Input" "RestrictStockTrading", not negative
  bool boothRouting = false;               // "Route" "BoothRouting"
  bool messageToBooth = true;              // "Route" "MessageToBooth"
  bool suppressSubAccounts = true;         // "Input" "SuppressSubAccounts"
  bool doNotAutoAddCustomers = false;      // "Input" "DoNotAutoAddCustomers"
  int32_t showRejPopUp = 1;                // "Input" "ShowRejPopUp"
  int32_t showLocateOnReject = 1;          // "Input" "ShowLocateOnReject"
  int32_t beepOnReport = 1;                // "Input" "BeepOnReport"
  int32_t beepOnMasterAck = 0;             // "Input" "BeepOnMasterAck"
  int32_t routeAwayByDefault = 0;          // "Input" "RouteAwayByDefault"
  int32_t defaultToBooth = 0;              // "Route" "DefaultToBooth"
  int32_t showDupPopUp = 1;                // "Input" "ShowDupPopUp"
  int32_t showBustedPopUp = 1;             // "Input" "ShowBustedPopUp"
  int32_t showExecutedPopup = 0;           // "Input" "ShowExecutedPopup"
  int32_t showMasterExecutedPopup = 0;     // "Input" "ShowMasterExecutedPopup"
  int32_t showReportAlert = 1;             // "Input" "ShowReportAlert"
  int32_t reportFlash = 1;                 // "Input" "ReportFlash"
  int32_t confirmCancel = 1;               // "Input" "ConfirmCancel"
  int32_t showShareTotal = 1;              // "Rir" "ShowShareTotal"
  int32_t showOpenShares = 0;              // "Rir" "ShowOpenShares"
  bool abbreviateInstruction = false;      // "Rir" "AbbreviateInstruction"
  bool autoExpandMasterOrders = false;     // "Rir" "AutoExpandMasterOrders"
  bool costOfPositionEnabled = false;      // "PLWindow" "CostOfPositionEnabled"
  bool showTradesInCommGroup = false;      // "Positions" "ShowTradesInCommGroup"
  bool confirmOrderWithMsgBox = false;     // "Rir" "ConfirmOrderWithMsgBox"
  int32_t confirmSweepAndCrossOrder = 1;   // "Rir" "ConfirmSweepAndCrossOrder"
  int32_t basketConfirmOrderTransmit = 0;  // "Basket" "ConfirmOrderTransmit"
  int32_t numberOfPreviousDaysToShow = 0;  // "Basket" "NumberOfPreviousDaysToShow"
  bool quantityCalc = true;                // "Input" "QuantityCalc"
  bool indexArb = false;                   // "Basket" "IndexArb"
  double priceFilterRange = 0;             // "Input" "PriceFilterRange"
  double priceFilterRangeOther = 0;        // "Input" "PriceFilterRangeOther"
  bool priceFilterOn = true;               // "Input" "PriceFilterOn"
  bool disallowAbovePriceFilter = false;   // "Input" "DisallowAbovePriceFilter"
  double priceFilterRangePercent = 1.5;    // "Input" "PriceFilterRangePercent"
  double priceFilterRangePercentOther = 2; // "Input" "PriceFilterRangePercentOther"
  double basketDollarLimit = 1000000;      // "Basket" "BasketDollarLimit"
  int32_t basketDisallowAboveLimit = 0;    // "Basket" "DisallowAboveLimit"
  int32_t basketWarnAboveQuantity = 20;    // "Basket" "WarnAboveQuantity"
  int32_t basketDisallowAboveQuantity = 0; // "Basket" "DisallowAboveQuantity"
  int32_t basketDontResetPrice = 0;        // "Basket" "DontResetBasketPrice"
  std::string filesDirectory;              // "Basket" "FilesDirectory"
  int32_t autoMoveToDone = 0;              // "Input" "AutoMoveToDone"
  int32_t autoMoveToCancel = 0;            // "Input" "AutoMoveToCancel"
  std::string baseCurrency = "USD";        // "Currency" "BaseCurrency"
  std::string plDefaultDisplayType;        // "PLWindow" "DefaultDisplayType"
  bool enablePMA = true;                   // "PMA" "EnablePMA"
  int32_t pmaCatchUpTimeout = 1000;        // "PMA" "CatchUpTimeout"
  int32_t pmaPrepMinTime = 500;            // "PMA" "PrepMinTime"
  int32_t pmaPrepTime = 10;                // "PMA" "PrepTime"
  int32_t pmaPrepMaxTime = 60000;          // "PMA" "PrepMaxTime"
  int32_t pmaUpdateMinTime = 500;          // "PMA" "UpdateMinTime"
  int32_t pmaUpdateTime = 10;              // "PMA" "UpdateTime"
  int32_t pmaUpdateMaxTime = 60000;        // "PMA" "UpdateMaxTime"
  bool disableViewHeaderLClick = false;    // "Display" "DisableViewHeaderLClick"
  int32_t abbreviateSeriesName = 0;        // "OptionPointNClick" "AbbreviateSeriesName"
  bool blockWithNoLocateCode = false;      // "Input" "BlockWithNoLocateCode"
  bool useIntegratedCharting = true;       // "QelChart" "UseIntegratedCharting"
  bool useUpDown = true;                   // "Display" "UseUpDownTemp"
  bool autoCancelOrChange = false;         // "MasterOrder" "AutoCancelOrChange"
  bool beepOnCancelOrChange = false;       // "MasterOrder" "BeepOnCancelOrChange"
  std::string otcMaxShowQuantity = "100";  // "PointNClick" "OtcMaxShowQuantity"
  std::string defaultMaxShow = "100";      // "Input" "DefaultMaxShow"
  int32_t creditLimitPercent = 80;         // "Input" "CreditLimitPercent"

  // --- initialisation ---
  std::string stationId;               // "Rir" "StationID" (before its identity rule)
  std::string basketDate;              // "Basket" "BasketDate"
  std::string machineName;             // "Rir" "MachineName" (before its rule)
  int32_t popUpOrdersAway = 0;         // "Rir" "PopUpOrdersAway"
  int32_t showMasterOrderPopup = 0;    // "Rir" "ShowMasterOrderPopup"
  int32_t shareEnvironment = 0;        // "Rir" "ShareEnvironment"
  int32_t unackedGeneralTimeout = 120; // "UnackedOrdersTemp" "GeneralTimeout"
  // The unacknowledged-order watchdog's period, ms; not positive: 30011.
  int32_t unackedTimerInterval = 30011;         // "UnackedOrdersTemp" "TimerInterval"
  std::string firmOnHeader = "KTW";             // "Input" "FirmOnHeader"
  bool internetUser = true;                     // "Router" "InternetUser"
  int32_t recvMsgToggle = 13;                   // "Router" "RecvMsgToggle"
  int32_t stockListMax = 10;                    // "Input" "StockListMax"
  int32_t optionListMax = 10;                   // "Input" "OptionListMax"
  int32_t customerListMax = 500;                // "Input" "CustomerListMax"
  std::string rtrMachine;                       // "Router" "RTR_MACHINE"
  std::string backupRtrMachine;                 // "Router" "BACKUP_RTR_MACHINE"
  std::string backupRtrMachine2;                // "Router" "BACKUP_RTR_MACHINE_2"
  std::string branch;                           // "Rir" "Branch"
  std::string queToView;                        // "Rir" "QueToView"
  std::string bookQueue;                        // "Rir" "BookQueue"
  std::string defaultCustomer;                  // "Input" "DefaultCustomer"
  std::string quoteMachine;                     // "Router" "QUOTE_MACHINE"
  std::string quoteMachineBackup;               // "Router" "QUOTE_MACHINE_BACKUP"
  std::string quoteMachineBackup2;              // "Router" "QUOTE_MACHINE_BACKUP_2"
  std::string defaultStockSymbol;               // "Rir" "DefaultStockSymbol"
  std::string defaultOTCQueName = "INET";       // "PointNClick" "DefaultOTCQueName"
  std::string primaryCreditLimitMachine;        // "Router" "PRIMARY_CREDITLIMIT_MACHINE"
  std::string backupCreditLimitMachine;         // "Router" "BACKUP_CREDITLIMIT_MACHINE"
  std::string tertiaryCreditLimitMachine;       // "Router" "TERTIARY_CREDITLIMIT_MACHINE"
  int32_t orderRtrPortNumber = 0;               // "Router" "OrderRtrPortNumber"
  int32_t pointNClickPortNumber = 2456;         // "PointNClick" "PortNumber"
  int32_t stockQuotePortNumber = 2456;          // "Router" "StockQuotePortNumber"
  int32_t optionQuotePortNumber = 2460;         // "Router" "OptionQuotePortNumber"
  int32_t timeAndSalesPortNumber = 2756;        // "Router" "TimeAndSalesPortNumber"
  int32_t chartsExpire = 5;                     // "QelChartsDlg" "Expire"
  std::string firm = "DOV";                     // "Rir" "Firm"
  std::string defaultOptionCustomer;            // "Input" "DefaultOptionCustomer"
  std::string defaultFxCustomer;                // "Input" "DefaultFXCustomer"
  std::string extraCustDescription = "Extra";   // "Input" "5LetterExtraCustDescription"
  std::string showCustomerPopup;                // "Rir" "ShowCustomerPopup"
  std::string privateLabel;                     // "Rir" "PrivateLabel"
  int32_t initDoNotAutoAddCustomers = 0;        // "Input" "DoNotAutoAddCustomers" as Init writes it
  std::string otcMarketOnOpenDest = "DEFAULT";  // "Output" "OtcMarketOnOpenDest"
  std::string otcMarketOnCloseDest = "DEFAULT"; // "Output" "OtcMarketOnCloseDest"
  int32_t customerPlMruSize = 10;               // "CustomerPL" "MRUSize"
  double refreshRateInSeconds = 0.5;            // "Display" "RefreshRateInSeconds"
  bool insertPrinterTickets = true;             // "Rir" "InsertPrinterTickets"
  int32_t currentStrategyReference = 0;         // "StrategyManager" "CurrentStrategyReference"
  bool asyncMsgProcessing = false;              // "Router" "AsyncMsgProcessing"
  int32_t fxExchange = 0;                       // "FxTrade" "FxExchange"
  int32_t foreignExchangePair = 2;              // "FxTrade" "ForeignExchangePair"
  bool useNewOptionFormat = false;              // "OSI" "UseNewFormatTemp"
  bool custPosNotifications = true;             // "Debug" "CustPosNotifications"
  bool changePriceFromZero = false;             // "Spread" "ChangePriceFromZero"
  bool transmitOrderFallback = false;           // "Input" "TransmitOrderFallback"
  bool showForeignNoticesPopUp = false;         // "Rir" "ShowForeignNoticesPopUp"
  // Read by the collections Init creates.
  bool noOrdersOnCrossedQuote = true;       // "ArbOrder" "NoOrdersOnCrossedQuote"
  bool noOrdersOutsideOfMarketHours = true; // "ArbOrder" "NoOrdersOutsideOfMarketHours"
  int32_t sqHeartbeatInterval = 1;          // "StreamingQuoteTemplate" "HeartbeatInterval"
  int32_t sqTempInterval = 1000;            // "StreamingQuoteTemplate" "TempSQInterval2"
  // The trader whose out-queue overrides apply and the branch this build
  // refuses; constants once, settings now so a desk can change them.
  std::string outQueueTrader = "KTW"; // "Rir" "OutQueueTrader"
  std::string refusedBranch = "DEM";  // "Rir" "RefusedBranch"
  // Short-sale stock rates, "symbol:rate" items separated by "|".
  std::string stockRates; // "OptionPointNClick" "StockRates"

  // --- router sessions ---
  int32_t flipTimeOut = 0;          // "Router" "FlipTimeOut": 42 speaks the oldest protocol
  int32_t sendMsgToggle = 1;        // "Router" "SendMsgToggle": the send window, at most 5
  std::string skipMessageToday;     // "Router" "SkipMessageToday": faulted keys kept for the day
  std::string bookSkipMessageToday; // "Router" "BookSkipMessageToday"
  std::string helpDeskPhone;        // "Router" "HelpDeskPhone": the number the texts give

  // --- read at each use ---
  std::string actPutOutQueue = "ACTPU"; // "Input" "ActPutOutQueue"
  int32_t pingRouteCount = 0;           // "PingRouteConfig" "PingRouteCount", 0..kMaxPingRoutes
};

} // namespace qel
