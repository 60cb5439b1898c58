<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>关于</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>需要辅助功能权限</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>应用语言</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>行为</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>选择 AI 引擎和模型。</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>完成</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>快捷键和原位翻译需要辅助功能权限才能读取所选文本。</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>快捷键、窗口以及翻译的应用方式。</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>安装 ID</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>语言对、快捷键和词汇表下载。</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>语言</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>已授予权限</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>未授予权限</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>读取和替换所选文本所需的权限。</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>隐私政策</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>重置翻译窗口位置</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>来源链接</translation>
    </message>
    <message>
      <source>System</source>
      <translation>跟随系统</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>服务条款</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>第三方许可</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>第三方许可…</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>翻译窗口</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>如果找不到翻译窗口或结果弹窗，可用此按钮把它移回屏幕中央。</translation>
    </message>
    <message>
      <source>Velarix copies your selection with ⌘C and pastes the translation back with ⌘V, which macOS only allows for apps trusted in Privacy &amp; Security → Accessibility. Without it, hotkeys and the ⌥ + right-click menu cannot read the selected text.</source>
      <translation>Velarix 用 ⌘C 复制你的选择，再用 ⌘V 粘贴译文，而 macOS 只允许在“隐私与安全性 → 辅助功能”中受信任的应用这样做。没有该权限，快捷键和 ⌥ + 右键菜单无法读取所选文本。</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>版本</translation>
    </message>
    <message>
      <source>Version, legal links, and this Mac's install ID.</source>
      <translation>版本、法律链接以及这台 Mac 的安装 ID。</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>网站</translation>
    </message>
    <message>
      <source>macOS is still blocking Velarix. Relaunch the app so macOS can ask for the permission again, or switch it on in the Accessibility list yourself.</source>
      <translation>macOS 仍在阻止 Velarix。请重新启动应用，让 macOS 再次请求权限，或自行在辅助功能列表中打开它。</translation>
    </message>
  </context>
</TS>
