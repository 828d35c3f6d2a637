// SPDX-License-Identifier: MIT
// The settings dialog's pages and controls, as data.
#include "app/settings/SettingsControls.h"

namespace app {

namespace {

using P = SettingsPage;
using K = ControlKind;
using B = SpecialBinding;
using T = EnableTest;
using S = settings::Settings;

// SettingsPages hands these out in this order, and PageEntry searches them by page. Each entry's
// second text is the control name used for its page, kept as it stands (Tb_Cannel included), and
// the third is the caption shown.
constexpr SettingsPageEntry kPages[] = {
    {P::kKihon, "TB_Kihon", "基本設定"},
    {P::kChannel, "Tb_Cannel", "チャンネルリスト"},
    {P::kHeadline, "TB_Headline", "ヘッドラインリスト"},
    {P::kBrowser, "TB_Brows", "ブラウザ"},
    {P::kConnect, "TB_Connect", "接続", true},
    {P::kSecure, "TB_Secure", "セキュリティ", true},
    {P::kInfoBar, "TB_InfoBar", "情報バー", true},
    {P::kFeature, "TB_Feature", "互換設定", true},
    {P::kMouseButton, "TB_MouseButton", "マウス"},
    {P::kAction, "TB_Action", "ゼスチャ", true},
    {P::kFtpSync, "TB_FTPSync", "同期 (FTPSync)"},
    {P::kHtml, "TB_Html", "HTML抽出機能"},
    {P::kWebServices, "TB_WebServices", "Web Services"},
    {P::kExt, "TB_Ext", "その他"},
};

// Bound to TrayRefreshMode. CB_RefreshTime is enabled only while CB_Tray shows index 3
// (常駐後定期的に更新), the same mode in which the scheduler enables the periodic timer; the other three
// entries leave the interval greyed out.
constexpr const char* kTrayModes[] = {"何もしない", "起動時(１５分毎)", "常駐のみ", "常駐後定期的に更新"};
// The choices of both font-size controls, CB_TreeFontSize and CB_ListFontSize, which also carry
// Min 0 and Max 72; the value itself is bound to TreeFontSize or ListFontSize.
constexpr const char* kFontSizes[] = {"8", "9", "10", "11", "12", "13", "14"};
// Bound to TreeOpen through CB_TreeOpen; no enable test refers to this list, so every entry leaves
// the other controls as they are.
constexpr const char* kTreeOpen[] = {"何もしない", "更新/エラー/追加/移動など", "フォーカスにより開閉",
                                     "終了時の開閉状態を維持"};
// Bound to DupAction: the entry's position is what CB_DupAction hands back, from doing nothing (0)
// to the two matching rules.
constexpr const char* kDupAction[] = {"何もしない", "タイトルとリンクが一致した場合は既読に",
                                      "リンクが一致した場合は既読に"};
// Bound to ReadChange through CB_ReadChange; like the other lists here, it is a plain list with no
// control depending on it.
constexpr const char* kReadChange[] = {"何もしない", "チャンネル選択時", "チャンネルとグループ選択時"};
// Bound to SearchThread. A change of this value, like one of TreeBold, is the case in which
// ApplySettings is asked for TreeBoldRefresh::kRefresh.
constexpr const char* kSearchThread[] = {"強調", "未読数", "全て"};
// Bound to SupportTags. Btn_TabClear is enabled only while CB_SupportTag is below index 2: at 0
// (タイトルのみ) compaction drops descriptions and content, at 1 only content, and at 2 everything is
// kept, so there is nothing to compact and the button is greyed out.
constexpr const char* kSupportTags[] = {"タイトルのみ", "説明文(要約)を使用する", "コンテンツ(本文)を使用する"};
// Bound to LinkOpen. CB_NoListSelect is enabled only at index 0 (使用しない). CB_LinkOpen itself is
// enabled only while CB_NormalNoAddin is unchecked, a control listed after it, so an enable test
// may name a control anywhere in kControls.
constexpr const char* kLinkOpen[] = {"使用しない", "説明文やコンテンツが未登録の場合", "必ず開く"};
// Bound to NoListSelect; this list counts only while CB_LinkOpen stays at its first entry, as its
// enable test requires.
constexpr const char* kNoListSelect[] = {"先頭行を選択状態にする", "選択状態にしない"};
// There is no Internet Explorer here: the first entry is the desktop's own browser.
constexpr const char* kViewStyle[] = {"既定のブラウザ (初期値)", "関連付けされているブラウザ",
                                      "任意のブラウザを指定する"};
// The choices of ED_Google, a kTextChoices control bound to the string setting SearchEngine, so
// the stored value is text rather than a position in this array.
constexpr const char* kSearchSites[] = {"https://www.google.co.jp/", "https://search.yahoo.co.jp/",
                                        "https://www.bing.com/"};
// The choices of ED_HomePage, also kTextChoices and bound to the string HomePage; about:blank is
// offered alongside the sites.
constexpr const char* kHomePages[] = {"https://www.google.co.jp/", "https://www.yahoo.co.jp/",
                                      "https://b.hatena.ne.jp/", "about:blank"};
// Bound to RestoreTab through CB_RestoreTab on the browser page; nothing depends on its index.
constexpr const char* kRestoreTab[] = {"何もしない", "ページロックされたもの", "全て"};
// The system's proxy settings are the proxy variables of the environment here.
constexpr const char* kPreConfig[] = {"直接接続", "環境変数の設定値で接続", "プロキシサーバーを使用"};
// The choices of CB_Ext, a kTextChoices control whose value goes through SpecialBinding
// kFtpSyncExt rather than a Settings member; it has no enable test of its own inside GB_FTPServer.
constexpr const char* kSyncExtensions[] = {"syn", "tmp", "dat", "bin"};
// Where the shared list is kept (FTPSyncPlace) and whether FTP asks for TLS (FTPSecure), in
// the order of their stored numbers.
constexpr const char* kSyncPlaces[] = {"FTPサーバー", "SFTPサーバー (SSH)", "フォルダ (同期ソフトで共有)"};
// Bound to FTPSecure. CB_FTPSecure and CB_FTPPassive are enabled only while CB_FTPSyncPlace is at
// index 0 (FTP). The server name, port, account, password and timeout need an index below 2, so
// FTP and SFTP enable them and the folder (2) does not. The folder name and the extension have no
// test and stay usable for all three.
constexpr const char* kFtpTls[] = {"使用しない", "サーバーが対応していれば使用する", "必ず使用する"};
// Bound to ScraptFolderOpt through CB_ScraptFolderOpt, a list without a caption that sits in
// GB_Offline below the scrap folder field and its button.
constexpr const char* kScrapFolders[] = {"直接保存", "日別のフォルダに保存", "週別のフォルダに保存",
                                         "月別のフォルダに保存", "年別のフォルダに保存"};

// The five restrictions of the security page, in the order both of its groups list them.
constexpr std::string_view kNoScript = "スクリプト/JAVA/ActiveXの実行禁止";
// Each of these captions is used twice, once in GB_ListSecure (bound to the List* settings) and
// once in GB_SecSecure (bound to the Sec* settings), so both groups read alike and list the same
// five restrictions in the same order.
constexpr std::string_view kNoFrame = "フレームのダウンロードを禁止";
constexpr std::string_view kNoVideo = "ビデオのダウンロードを禁止";
constexpr std::string_view kNoSound = "サウンドのダウンロードを禁止";
constexpr std::string_view kNoImage = "イメージのダウンロードを禁止";

// Every mouse-button control is a kList on the mouse page inside GB_MouseButton. It has no Items
// of its own: MouseCommandList marks it instead. Only the control name, the caption and the int
// member of Settings differ from one button to the next.
constexpr SettingsControl Mouse(std::string_view name, std::string_view caption, int S::*member) {
  return {.Page = P::kMouseButton,
          .Name = name,
          .Kind = K::kList,
          .Caption = caption,
          .Binding = member,
          .Group = "GB_MouseButton",
          .MouseCommandList = true};
}

// clang-format off
constexpr SettingsControl kControls[] = {
    // 基本設定
    {.Page = P::kKihon, .Name = "CB_Tray", .Kind = K::kList, .Caption = "自動更新と常駐モード(&A) :",
     .Binding = &S::TrayRefreshMode, .Items = kTrayModes},
    {.Page = P::kKihon, .Name = "CB_RefreshTime", .Kind = K::kNumber, .Binding = &S::TrayRefreshTime, .Key = "TrayRefreshTime", .Step = 5, .Unit = "分毎", .SameLine = true, .Enable = {T::kIndexIs, "CB_Tray", 3}},
    {.Page = P::kKihon, .Name = "CB_PauseTime", .Kind = K::kNumber, .Caption = "スタートアップ時に更新開始までの遅延時間(&U) :",
     .Binding = &S::Pausetime, .Key = "Pausetime", .Step = 10, .Unit = "秒"},
    {.Page = P::kKihon, .Name = "CB_TaskIcon", .Kind = K::kCheck, .Caption = "常駐時にタスクバーにアイコンを表示する(&I)",
     .Binding = &S::TaskIconMode},
    {.Page = P::kKihon, .Name = "CB_DialogQues", .Kind = K::kCheck, .Caption = "チャンネルや記事の削除/閲覧状況変更時の確認(&Q)",
     .Binding = &S::DialogQues, .Bold = true},
    {.Page = P::kKihon, .Name = "CB_AutoUpdate", .Kind = K::kCheck, .Caption = "定期的にアップデート版の確認をおこなう(&U)",
     .Binding = &S::AutoUpdate},

    // チャンネルリスト
    {.Page = P::kChannel, .Name = "CB_ItemMax", .Kind = K::kNumber, .Caption = "チャンネル毎の保存数(&M) :",
     .Binding = &S::ItemMax, .Key = "ItemMax", .Step = 10, .Unit = "件"},
    {.Page = P::kChannel, .Name = "CB_DateMax", .Kind = K::kNumber, .Binding = &S::DateMax, .Key = "DateMax",
     .Step = 5, .Unit = "日", .SameLine = true},
    {.Page = P::kChannel, .Name = "CB_MidokuSave", .Kind = K::kCheck, .Caption = "未読は保存(&V)",
     .Binding = &S::MidokuSave},
    {.Page = P::kChannel, .Name = "CB_TreeFontSize", .Kind = K::kFontSize, .Caption = "フォントサイズ(&X) : ",
     .Binding = &S::TreeFontSize, .Min = 0, .Max = 72, .Items = kFontSizes},
    {.Page = P::kChannel, .Name = "CB_TreeBold", .Kind = K::kCheck, .Caption = "未読は強調表示(&N)", .Binding = &S::TreeBold},
    {.Page = P::kChannel, .Name = "CB_NoTreeFocus", .Kind = K::kCheck, .Caption = "フォーカスを移動しない(&O)",
     .Binding = &S::NoTreeFocus, .Bold = true},
    {.Page = P::kChannel, .Name = "CB_TreeOpen", .Kind = K::kList, .Caption = "グループの自動的な開閉条件(&G) :",
     .Binding = &S::TreeOpen, .Items = kTreeOpen},
    {.Page = P::kChannel, .Name = "CB_KensakuAll", .Kind = K::kCheck, .Caption = "検索項目の検索範囲は全体(&K)",
     .Binding = &S::SearchAll},
    {.Page = P::kChannel, .Name = "CB_DupAction", .Kind = K::kList, .Caption = "更新時に重複する記事(&D) :",
     .Binding = &S::DupAction, .Items = kDupAction},
    {.Page = P::kChannel, .Name = "CB_ReadChange", .Kind = K::kList, .Caption = "未読を既読にする条件(&V) :",
     .Binding = &S::ReadChange, .Items = kReadChange},
    {.Page = P::kChannel, .Name = "CB_OneClickEdit", .Kind = K::kCheck, .Caption = "クリックで名前の編集(&A)",
     .Binding = &S::OneClickEdit, .Bold = true},
    {.Page = P::kChannel, .Name = "CB_SearchThread", .Kind = K::kList, .Caption = "検索項目の表示内容(&I) :",
     .Binding = &S::SearchThread, .Items = kSearchThread},

    // ヘッドラインリスト
    {.Page = P::kHeadline, .Name = "CB_Seek", .Kind = K::kCheck, .Caption = "スペースキーで次の未読記事に移動する(&S)",
     .Binding = &S::FolderSeek},
    {.Page = P::kHeadline, .Name = "CB_ListFontSize", .Kind = K::kFontSize, .Caption = "フォントサイズ(&F) : ",
     .Binding = &S::ListFontSize, .Min = 0, .Max = 72, .Items = kFontSizes},
    {.Page = P::kHeadline, .Name = "CB_CenterScroll", .Kind = K::kCheck, .Caption = "センタースクロール機能を使用する(&T)",
     .Binding = &S::Cscroll, .Bold = true},
    {.Page = P::kHeadline, .Name = "CB_KidokuTime", .Kind = K::kCheck, .Caption = "項目を既読にするまでの時間(&I) :",
     .Binding = B::kKidokuOn, .Bold = true},
    {.Page = P::kHeadline, .Name = "CB_KidokuCount", .Kind = K::kNumber, .Binding = B::kKidokuSeconds, .Min = 0,
     .Max = 99, .Unit = "秒", .SameLine = true, .Enable = {T::kChecked, "CB_KidokuTime"}},
    {.Page = P::kHeadline, .Name = "CB_ListBold", .Kind = K::kCheck, .Caption = "未読は強調表示(&B)", .Binding = &S::ListBold},
    {.Page = P::kHeadline, .Name = "CB_SupportTag", .Kind = K::kList, .Caption = "使用する項目の範囲(&H) :",
     .Binding = &S::SupportTags, .Items = kSupportTags},
    {.Page = P::kHeadline, .Name = "Btn_TabClear", .Kind = K::kButton, .Caption = "既存データの圧縮", .SameLine = true,
     .Enable = {T::kIndexBelow, "CB_SupportTag", 2}},
    {.Page = P::kHeadline, .Name = "GB_Kensaku", .Kind = K::kGroup, .Caption = "検索項目/フィルタの範囲(&S)"},
    {.Page = P::kHeadline, .Name = "CB_Kensaku_Title", .Kind = K::kCheck, .Caption = "タイトル", .Binding = &S::SearchTitle,
     .Group = "GB_Kensaku"},
    {.Page = P::kHeadline, .Name = "CB_Kensaku_Desc", .Kind = K::kCheck, .Caption = "説明文(要約) / コンテンツ(本文)",
     .Binding = &S::SearchDesc, .Group = "GB_Kensaku", .SameLine = true},
    {.Page = P::kHeadline, .Name = "CB_Kensaku_Create", .Kind = K::kCheck, .Caption = "作者", .Binding = &S::SearchCreate,
     .Group = "GB_Kensaku", .SameLine = true},
    {.Page = P::kHeadline, .Name = "CB_Kensaku_Cagory", .Kind = K::kCheck, .Caption = "カテゴリ",
     .Binding = &S::SearchCagory, .Group = "GB_Kensaku", .SameLine = true},
    {.Page = P::kHeadline, .Name = "CB_LinkOpen", .Kind = K::kList, .Caption = "本文を自動的に開く条件(&U) :",
     .Binding = &S::LinkOpen, .Items = kLinkOpen, .Enable = {T::kUnchecked, "CB_NormalNoAddin"}},
    {.Page = P::kHeadline, .Name = "CB_Disc", .Kind = K::kNumber, .Caption = "説明文(要約)を表示する場合の最大文字数(&M) :",
     .Binding = &S::MaxDescription, .Key = "MaxDescription", .Step = 10},
    {.Page = P::kHeadline, .Name = "CB_NoListSelect", .Kind = K::kList, .Caption = "チャンネル選択時のリストの状態(&A) :",
     .Binding = &S::NoListSelect, .Items = kNoListSelect, .Enable = {T::kIndexIs, "CB_LinkOpen", 0}},
    {.Page = P::kHeadline, .Name = "CB_NormalNoAddin", .Kind = K::kCheck, .Caption = "標準モード時に別のブラウザで開く(&N)",
     .Binding = &S::NormalNoAddin},
    {.Page = P::kHeadline, .Name = "CB_ListNoAddin", .Kind = K::kCheck, .Caption = "リストモード時に別のブラウザで開く(&L)",
     .Binding = &S::ListNoAddin},

    // ブラウザ
    {.Page = P::kBrowser, .Name = "GB_ViewSet", .Kind = K::kGroup, .Caption = "別のブラウザで開く場合の設定(&V)"},
    {.Page = P::kBrowser, .Name = "CB_ViewSet", .Kind = K::kList, .Binding = &S::ViewStyle, .Group = "GB_ViewSet",
     .Items = kViewStyle},
    {.Page = P::kBrowser, .Name = "ED_ViewSet", .Kind = K::kText, .Caption = "任意のブラウザ(&F) :", .Binding = &S::ViewName,
     .Group = "GB_ViewSet", .Enable = {T::kIndexIs, "CB_ViewSet", 2}},
    {.Page = P::kBrowser, .Name = "SB_ViewSet", .Kind = K::kButton, .Caption = "･･･", .Group = "GB_ViewSet",
     .SameLine = true, .Enable = {T::kIndexIs, "CB_ViewSet", 2}},
    {.Page = P::kBrowser, .Name = "CB_MultiLineTab", .Kind = K::kCheck, .Caption = "ブラウザのタブは複数行モードを使用する(&T)",
     .Binding = &S::MultiLineTab},
    {.Page = P::kBrowser, .Name = "ED_Google", .Kind = K::kTextChoices, .Caption = "検索サイト(&E) :",
     .Binding = &S::SearchEngine, .Items = kSearchSites},
    {.Page = P::kBrowser, .Name = "ED_HomePage", .Kind = K::kTextChoices, .Caption = "ホームページ(&H) :",
     .Binding = &S::HomePage, .Items = kHomePages},
    {.Page = P::kBrowser, .Name = "CB_BrankStart", .Kind = K::kCheck, .Caption = "ブラウザモードなどでの起動時は空白ページを使用する(&A)",
     .Binding = &S::BrankStart},
    {.Page = P::kBrowser, .Name = "CB_RestoreTab", .Kind = K::kList, .Caption = "起動時のタブの復元(&S) :",
     .Binding = &S::RestoreTab, .Items = kRestoreTab},

    // 接続
    {.Page = P::kConnect, .Name = "GB_Http", .Kind = K::kGroup, .Caption = "更新時の接続設定(&H)"},
    {.Page = P::kConnect, .Name = "ED_HTTPTimeout", .Kind = K::kNumber, .Caption = "タイムアウト(&O):",
     .Binding = &S::HTTPTimeout, .Key = "HTTPTimeout", .Group = "GB_Http", .Unit = "秒"},
    {.Page = P::kConnect, .Name = "CB_HttpThread", .Kind = K::kNumber, .Caption = "非同期接続数(&T):",
     .Binding = &S::HttpThreadMax, .Key = "HttpThreadMax", .Group = "GB_Http"},
    {.Page = P::kConnect, .Name = "CB_PreConfig", .Kind = K::kList, .Caption = "接続方法(&N) :",
     .Binding = &S::InternetPreConfig, .Group = "GB_Http", .Items = kPreConfig},
    {.Page = P::kConnect, .Name = "GB_Proxy", .Kind = K::kGroup, .Caption = "プロキシ(&X)",
     .Enable = {T::kIndexIs, "CB_PreConfig", 2}},
    {.Page = P::kConnect, .Name = "ED_ServerName", .Kind = K::kText, .Caption = "サーバー(&F):", .Binding = &S::ProxyServer,
     .Group = "GB_Proxy"},
    {.Page = P::kConnect, .Name = "CB_PortNumber", .Kind = K::kNumber, .Caption = "ポート(&V):", .Binding = &S::ProxyPort,
     .Key = "ProxyPort", .Group = "GB_Proxy"},
    {.Page = P::kConnect, .Name = "ED_UserName", .Kind = K::kText, .Caption = "ユーザー名(&U):", .Binding = B::kProxyUser,
     .Group = "GB_Proxy"},
    {.Page = P::kConnect, .Name = "ED_Password", .Kind = K::kPassword, .Caption = "パスワード(&P):",
     .Binding = B::kProxyPassword, .Group = "GB_Proxy"},
    {.Page = P::kConnect, .Name = "Button5", .Kind = K::kButton, .Caption = "環境変数の設定値を取得(&S)", .Group = "GB_Proxy"},

    // セキュリティ
    {.Page = P::kSecure, .Name = "GB_ListSecure", .Kind = K::kGroup, .Caption = "リスト表示時(&L)"},
    {.Page = P::kSecure, .Name = "CB_ListScript", .Kind = K::kCheck, .Caption = kNoScript, .Binding = &S::ListNoScript,
     .Group = "GB_ListSecure"},
    {.Page = P::kSecure, .Name = "CB_ListFrame", .Kind = K::kCheck, .Caption = kNoFrame, .Binding = &S::ListNoFrame,
     .Group = "GB_ListSecure"},
    {.Page = P::kSecure, .Name = "CB_ListVideo", .Kind = K::kCheck, .Caption = kNoVideo, .Binding = &S::ListNoVideo,
     .Group = "GB_ListSecure"},
    {.Page = P::kSecure, .Name = "CB_ListSound", .Kind = K::kCheck, .Caption = kNoSound, .Binding = &S::ListNoSound,
     .Group = "GB_ListSecure"},
    {.Page = P::kSecure, .Name = "CB_ListImage", .Kind = K::kCheck, .Caption = kNoImage, .Binding = &S::ListNoImage,
     .Group = "GB_ListSecure"},
    {.Page = P::kSecure, .Name = "GB_SecSecure", .Kind = K::kGroup, .Caption = "セキュアモード(&S)"},
    {.Page = P::kSecure, .Name = "CB_SecScript", .Kind = K::kCheck, .Caption = kNoScript, .Binding = &S::SecNoScript,
     .Group = "GB_SecSecure"},
    {.Page = P::kSecure, .Name = "CB_SecFrame", .Kind = K::kCheck, .Caption = kNoFrame, .Binding = &S::SecNoFrame,
     .Group = "GB_SecSecure"},
    {.Page = P::kSecure, .Name = "CB_SecVideo", .Kind = K::kCheck, .Caption = kNoVideo, .Binding = &S::SecNoVideo,
     .Group = "GB_SecSecure"},
    {.Page = P::kSecure, .Name = "CB_SecSound", .Kind = K::kCheck, .Caption = kNoSound, .Binding = &S::SecNoSound,
     .Group = "GB_SecSecure"},
    {.Page = P::kSecure, .Name = "CB_SecImage", .Kind = K::kCheck, .Caption = kNoImage, .Binding = &S::SecNoImage,
     .Group = "GB_SecSecure"},
    {.Page = P::kSecure, .Name = "CB_Silent", .Kind = K::kCheck, .Caption = "サイレントモードでダイアログを一切非表示 (通常は使用しません)",
     .Binding = &S::Silent},
    {.Page = P::kSecure, .Name = "SB_InternetOpt", .Kind = K::kButton, .Caption = "インターネットオプション"},

    // 情報バー: the information bar's switches for ActiveX installs, downloads and the
    // protocol lock-down are Internet Explorer's own; the engine has nothing they could
    // switch, so the dialog leaves them out (their keys are kept as they are).
    {.Page = P::kInfoBar, .Name = "GB_InfoBar", .Kind = K::kGroup, .Caption = "情報バー(&I)"},
    {.Page = P::kInfoBar, .Name = "CB_PopupBlock", .Kind = K::kCheck, .Caption = "ポップアップブロック",
     .Binding = &S::PopupBlock, .Group = "GB_InfoBar"},
    {.Page = P::kInfoBar, .Name = "CB_LocalLockDown", .Kind = K::kCheck, .Caption = "マイコンピューターゾーンのロックダウン",
     .Binding = &S::LocalLockDown, .Group = "GB_InfoBar"},
    {.Page = P::kInfoBar, .Name = "CB_BlockInputPrompt", .Kind = K::kCheck, .Caption = "スクリプトによる文字入力ダイアログ",
     .Binding = &S::BlockInputPrompt, .Group = "GB_InfoBar"},

    // 互換設定: the engine's accelerated drawing stands in for the GPU switch; the switch of
    // an older browser's compatibility mode has nothing to match here.
    {.Page = P::kFeature, .Name = "GB_Feature", .Kind = K::kGroup, .Caption = "互換設定(&C)"},
    {.Page = P::kFeature, .Name = "CB_GPU", .Kind = K::kCheck, .Caption = "GPU レンダリングを使用する",
     .Binding = &S::GPURendering, .Group = "GB_Feature"},

    // マウス
    {.Page = P::kMouseButton, .Name = "GB_MouseButton", .Kind = K::kGroup, .Caption = "マウスボタン(&B)"},
    Mouse("CB_MouseButtonLR", "左押下→右クリック(&L):", &S::MouseButtonLR),
    Mouse("CB_MouseButtonRL", "右押下→左クリック(&V):", &S::MouseButtonRL),
    Mouse("CB_MouseButtonLSU", "左押下→ホイールアップ(&U):", &S::MouseButtonLSU),
    Mouse("CB_MouseButtonLSD", "左押下→ホイールダウン(&D):", &S::MouseButtonLSD),
    Mouse("CB_MouseButtonRSU", "右押下→ホイールアップ(&Z):", &S::MouseButtonRSU),
    Mouse("CB_MouseButtonRSD", "右押下→ホイールダウン(&G):", &S::MouseButtonRSD),
    Mouse("CB_MouseButtonMid", "センターボタン(&M):", &S::MouseButtonMid),
    Mouse("CB_MouseButtonFour", "第４ボタン(&F):", &S::MouseButtonFour),
    Mouse("CB_MouseButtonFive", "第５ボタン(&I):", &S::MouseButtonFive),

    // ゼスチャ
    {.Page = P::kAction, .Name = "CB_MouseAction", .Kind = K::kCheck, .Caption = "マウスゼスチャを使用する(&M)",
     .Binding = &S::MouseAction},
    {.Page = P::kAction, .Name = "ListView_Action", .Kind = K::kGestures},

    // 同期 (FTPSync)
    {.Page = P::kFtpSync, .Name = "CB_FTPSync", .Kind = K::kCheck, .Caption = "FTPによる更新管理機能 (FTPSync) を使用する",
     .Binding = &S::FTPSync},
    {.Page = P::kFtpSync, .Name = "GB_FTPServer", .Kind = K::kGroup, .Caption = "FTPサーバー(&T)",
     .Enable = {T::kChecked, "CB_FTPSync"}},
    // The place of the list first: a folder needs no server, and only FTP knows TLS and
    // passive mode.
    {.Page = P::kFtpSync, .Name = "CB_FTPSyncPlace", .Kind = K::kList, .Caption = "共有する場所(&L):",
     .Binding = &S::FTPSyncPlace, .Group = "GB_FTPServer", .Items = kSyncPlaces},
    {.Page = P::kFtpSync, .Name = "ED_FTPServerName", .Kind = K::kText, .Caption = "サーバー名(&S):",
     .Binding = &S::FTPServerName, .Group = "GB_FTPServer", .Enable = {T::kIndexBelow, "CB_FTPSyncPlace", 2}},
    {.Page = P::kFtpSync, .Name = "CB_FTPPort", .Kind = K::kNumber, .Caption = "ポート番号(&N):", .Binding = &S::FTPPort,
     .Key = "FTPPort", .Group = "GB_FTPServer", .Enable = {T::kIndexBelow, "CB_FTPSyncPlace", 2}},
    {.Page = P::kFtpSync, .Name = "ED_FTPUserName", .Kind = K::kText, .Caption = "アカウント名(&U):", .Binding = B::kFtpUser,
     .Group = "GB_FTPServer", .Enable = {T::kIndexBelow, "CB_FTPSyncPlace", 2}},
    {.Page = P::kFtpSync, .Name = "ED_FTPPassword", .Kind = K::kPassword, .Caption = "パスワード(&P):",
     .Binding = B::kFtpPassword, .Group = "GB_FTPServer", .Enable = {T::kIndexBelow, "CB_FTPSyncPlace", 2}},
    {.Page = P::kFtpSync, .Name = "ED_FTPFolderName", .Kind = K::kText, .Caption = "フォルダ名(&F):",
     .Binding = &S::FTPFolderName, .Group = "GB_FTPServer"},
    {.Page = P::kFtpSync, .Name = "CB_FTPTimeOut", .Kind = K::kNumber, .Caption = "タイムアウト(&O):",
     .Binding = &S::FTPTimeOut, .Key = "FTPTimeOut", .Group = "GB_FTPServer", .Unit = "秒",
     .Enable = {T::kIndexBelow, "CB_FTPSyncPlace", 2}},
    {.Page = P::kFtpSync, .Name = "CB_FTPSecure", .Kind = K::kList, .Caption = "暗号化 (TLS)(&C):",
     .Binding = &S::FTPSecure, .Group = "GB_FTPServer", .Items = kFtpTls, .Enable = {T::kIndexIs, "CB_FTPSyncPlace", 0}},
    {.Page = P::kFtpSync, .Name = "CB_FTPPassive", .Kind = K::kCheck, .Caption = "Passiveモードを使用",
     .Binding = &S::FTPPassive, .Group = "GB_FTPServer", .Enable = {T::kIndexIs, "CB_FTPSyncPlace", 0}},
    {.Page = P::kFtpSync, .Name = "CB_Ext", .Kind = K::kTextChoices, .Caption = "更新管理用のファイルの拡張子(&E):",
     .Binding = B::kFtpSyncExt, .Group = "GB_FTPServer", .Items = kSyncExtensions},

    // HTML抽出機能
    {.Page = P::kHtml, .Name = "Memo_Except", .Kind = K::kMemo, .Caption = "HTMLから抽出する場合に除外するURLに含まれる文字列(&E):",
     .Binding = B::kExceptionList},
    {.Page = P::kHtml, .Name = "CB_HtmlExceptLen", .Kind = K::kNumber, .Binding = &S::HtmlExceptLen, .Key = "HtmlExceptLen", .Unit = "文字以下のタイトルは除外(&A)"},

    // Web Services
    {.Page = P::kWebServices, .Name = "CB_BloglinesSync", .Kind = K::kCheck, .Caption = "Bloglines &Sync APIを使用する",
     .Binding = &S::BloglinesSync},
    {.Page = P::kWebServices, .Name = "GB_Bloglines", .Kind = K::kGroup, .Caption = "Bloglinesのアカウント(&B)",
     .Enable = {T::kChecked, "CB_BloglinesSync"}},
    {.Page = P::kWebServices, .Name = "ED_BloglinesUserName", .Kind = K::kText, .Caption = "Email(&A):",
     .Binding = B::kBloglinesUser, .Group = "GB_Bloglines"},
    {.Page = P::kWebServices, .Name = "ED_BloglinesPassword", .Kind = K::kPassword, .Caption = "パスワード(&C):",
     .Binding = B::kBloglinesPassword, .Group = "GB_Bloglines"},
    {.Page = P::kWebServices, .Name = "CB_BloglinesFlag", .Kind = K::kCheck,
     .Caption = "記事取得後にBloglinesのチャンネルを既読にする(&G)", .Binding = &S::BloglinesFlag, .Group = "GB_Bloglines"},
    {.Page = P::kWebServices, .Name = "CB_BloglinesDbl", .Kind = K::kCheck,
     .Caption = "チャンネルのダブルクリックでBloglinesのチャンネル表示(&L)", .Binding = &S::BloglinesDbl, .Group = "GB_Bloglines"},
    {.Page = P::kWebServices, .Name = "GB_WebMenu", .Kind = K::kGroup, .Caption = "メニューに表示するウェブサービス"},
    {.Page = P::kWebServices, .Name = "CB_delicious", .Kind = K::kCheck, .Caption = "&Delicious",
     .Binding = &S::Delicious, .Group = "GB_WebMenu"},
    {.Page = P::kWebServices, .Name = "CB_hatenabook", .Kind = K::kCheck, .Caption = "Hatena::Book&mark",
     .Binding = &S::Hatenabook, .Group = "GB_WebMenu"},

    // その他
    {.Page = P::kExt, .Name = "GB_ViewMode", .Kind = K::kGroup, .Caption = "ビューモード(&S)"},
    {.Page = P::kExt, .Name = "CB_ExtViewSeekMax", .Kind = K::kNumber, .Caption = "1ページに表示する記事の数(&I):",
     .Binding = &S::EvwSeekMax, .Key = "EvwSeekMax", .Group = "GB_ViewMode"},
    {.Page = P::kExt, .Name = "CB_ExtViewNoAddin", .Kind = K::kCheck, .Caption = "リンクは別のブラウザで開く(&L)",
     .Binding = &S::EvwNoAddin, .Group = "GB_ViewMode"},
    {.Page = P::kExt, .Name = "CB_AutoAtom", .Kind = K::kCheck, .Caption = "&Feed発見機能はAtomを優先にする",
     .Binding = &S::AutoAtom},
    {.Page = P::kExt, .Name = "CB_AutoPopup", .Kind = K::kCheck, .Caption = "発見したFeedと一致するリンクのクリックで追加ダイアログのポップアップ(&P)",
     .Binding = &S::AutoPopup},
    {.Page = P::kExt, .Name = "CB_SeekGroup", .Kind = K::kCheck, .Caption = "Ctrl+Jなどでの未読への移動はグループを優先する(&J)",
     .Binding = &S::SeekGroup},
    {.Page = P::kExt, .Name = "GB_Offline", .Kind = K::kGroup, .Caption = "オフライン購読/スクラップブック機能"},
    {.Page = P::kExt, .Name = "CB_MhtSaveDate", .Kind = K::kNumber, .Caption = "オフライン用データを保持する最大日数(&W):",
     .Binding = &S::MhtSaveDate, .Key = "MhtSaveDate", .Group = "GB_Offline", .Unit = "日"},
    {.Page = P::kExt, .Name = "ED_ScrapMhtFolder", .Kind = K::kText, .Caption = "スクラップする場所(&F) :",
     .Binding = &S::ScrapMhtFolder, .Group = "GB_Offline"},
    {.Page = P::kExt, .Name = "SpeedButton3", .Kind = K::kButton, .Caption = "･･･", .Group = "GB_Offline",
     .SameLine = true},
    {.Page = P::kExt, .Name = "CB_ScraptFolderOpt", .Kind = K::kList, .Binding = &S::ScraptFolderOpt,
     .Group = "GB_Offline", .Items = kScrapFolders},
    {.Page = P::kExt, .Name = "GB_MhtItems", .Kind = K::kGroup, .Caption = "オフライン購読/スクラップデータに取り込む項目"},
    {.Page = P::kExt, .Name = "CB_MhtImages", .Kind = K::kCheck, .Caption = "イメージ", .Binding = &S::MhtImages,
     .Group = "GB_MhtItems"},
    {.Page = P::kExt, .Name = "CB_MhtBGSounds", .Kind = K::kCheck, .Caption = "サウンド", .Binding = &S::MhtBGSounds,
     .Group = "GB_MhtItems", .SameLine = true},
    {.Page = P::kExt, .Name = "CB_MhtObjects", .Kind = K::kCheck, .Caption = "オブジェクト", .Binding = &S::MhtObjects,
     .Group = "GB_MhtItems", .SameLine = true},
    {.Page = P::kExt, .Name = "CB_MhtStyleSheets", .Kind = K::kCheck, .Caption = "スタイルシート",
     .Binding = &S::MhtStyleSheets, .Group = "GB_MhtItems", .SameLine = true},
    {.Page = P::kExt, .Name = "CB_MhtFrames", .Kind = K::kCheck, .Caption = "フレーム", .Binding = &S::MhtFrames,
     .Group = "GB_MhtItems", .SameLine = true},
    {.Page = P::kExt, .Name = "GB_FullText", .Kind = K::kGroup, .Caption = "本文の取得とサイトのアイコン"},
    {.Page = P::kExt, .Name = "CB_FullTextDefault", .Kind = K::kCheck, .Caption = "新しいチャンネルは本文を取得する(&T)",
     .Binding = &S::FullTextDefault, .Group = "GB_FullText"},
    {.Page = P::kExt, .Name = "CB_FullTextMax", .Kind = K::kNumber, .Caption = "更新の後に取得する本文の最大数(&N):",
     .Binding = &S::FullTextMax, .Key = "FullTextMax", .Group = "GB_FullText", .Unit = "件"},
    {.Page = P::kExt, .Name = "CB_SiteIcons", .Kind = K::kCheck, .Caption = "チャンネルとタブにサイトのアイコンを表示する(&C)",
     .Binding = &S::SiteIcons, .Group = "GB_FullText"},
};
// clang-format on

}  // namespace

// The span refers to the static kPages array, so it stays valid for the life of the program, and
// callers get the pages in the table's order.
std::span<const SettingsPageEntry> SettingsPages() {
  return kPages;
}

// A linear search over the handful of pages. The first entry whose Page matches is returned, so if
// a page were listed twice, the earlier entry would win.
const SettingsPageEntry& PageEntry(SettingsPage page) {
  for (const SettingsPageEntry& entry : kPages) {
    if (entry.Page == page) return entry;
  }
  // A page that kPages does not list gets the first entry (基本設定) rather than a failure, so callers
  // always receive a valid reference.
  return kPages[0];
}

// The order of kControls is the order of the values SetValues takes and Values hands back, so
// inserting a control shifts every later position. Enable tests and Group fields name other
// controls by Name: GB_Proxy is enabled only at CB_PreConfig index 2 (プロキシサーバーを使用), and ED_ViewSet
// and SB_ViewSet only at CB_ViewSet index 2 (任意のブラウザを指定する). Buttons and groups carry no Binding.
std::span<const SettingsControl> SettingsControls() {
  // The controller handles the unbound buttons by their captions: Btn_TabClear through
  // CompactData, Button5 through TakeProxyFromEnvironment, SB_ViewSet and SpeedButton3 through
  // ChooseBrowser and ChooseScrapFolder, and SB_InternetOpt through the engine's options.
  // ListView_Action is the gesture editor.
  return kControls;
}

}  // namespace app
