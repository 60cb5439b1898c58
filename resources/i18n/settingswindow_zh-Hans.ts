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
      <source>Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.</source>
      <translation>快捷键会立即替换所选文本。若要在窗口中显示译文，请使用系统托盘图标。</translation>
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
      <source>License of %@: %@</source>
      <translation>%@ 的许可证：%@</translation>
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
      <source>Source code of %@</source>
      <translation>%@ 的源代码</translation>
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
      <source>Translation</source>
      <translation>译文</translation>
    </message>
    <message>
      <source>Translation</source>
      <comment>settings category</comment>
      <translation>翻译</translation>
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
      <source>Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, hotkeys and the Alt + right-click menu cannot read the selected text.</source>
      <translation>Velarix 通过发送按键，用 Ctrl+C 复制你的选择，再用 Ctrl+V 粘贴译文，这需要允许模拟输入（XTEST 扩展）的 X11 会话。否则，快捷键和 Alt + 右键菜单无法读取所选文本。</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>版本</translation>
    </message>
    <message>
      <source>Version, legal links, and this computer's install ID.</source>
      <translation>版本、法律链接以及这台电脑的安装 ID。</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>网站</translation>
    </message>
    <message>
      <source>Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that does not help, log out and log back in.</source>
      <translation>你的 X11 会话仍然拒绝 Velarix 捕获按键。请重新启动应用，让它再次检查；如果仍然无效，请注销后重新登录。</translation>
    </message>
  </context>
</TS>
