<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ (saved)</source>
      <translation>%@（已保存）</translation>
    </message>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>%@ downloaded</source>
      <translation>已下载 %@</translation>
    </message>
    <message>
      <source>%@ of %@ downloaded</source>
      <translation>已下载 %@ / %@</translation>
    </message>
    <message>
      <source>%@ remaining</source>
      <translation>剩余 %@</translation>
    </message>
    <message>
      <source>AI Provider</source>
      <translation>AI 提供方</translation>
    </message>
    <message>
      <source>API Key</source>
      <translation>API 密钥</translation>
    </message>
    <message>
      <source>API Key status</source>
      <translation>API 密钥状态</translation>
    </message>
    <message>
      <source>API key set: %@</source>
      <translation>已设置 API 密钥：%@</translation>
    </message>
    <message>
      <source>API key works, but it could not be saved to Keychain. Try saving the key again.</source>
      <translation>API 密钥有效，但无法保存到钥匙串。请再次尝试保存密钥。</translation>
    </message>
    <message>
      <source>About %@ remaining</source>
      <translation>大约还剩 %@</translation>
    </message>
    <message>
      <source>Add Key…</source>
      <translation>添加密钥…</translation>
    </message>
    <message>
      <source>An API key is stored, but no keychain service is running.</source>
      <translation>已存储 API 密钥，但没有正在运行的钥匙串服务。</translation>
    </message>
    <message>
      <source>An API key is stored, but the keychain is locked.</source>
      <translation>已存储 API 密钥，但钥匙串已锁定。</translation>
    </message>
    <message>
      <source>Balanced Offline</source>
      <translation>均衡离线</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Current translation prompt</source>
      <translation>当前翻译提示词</translation>
    </message>
    <message>
      <source>Custom model ID</source>
      <translation>自定义模型 ID</translation>
    </message>
    <message>
      <source>Custom prompt</source>
      <translation>自定义提示词</translation>
    </message>
    <message>
      <source>DeepL uses its own translation engine. The custom prompt is not sent.</source>
      <translation>DeepL 使用自己的翻译引擎，不会发送自定义提示词。</translation>
    </message>
    <message>
      <source>Delete Offline Engine</source>
      <translation>删除离线引擎</translation>
    </message>
    <message>
      <source>Edit Key…</source>
      <translation>编辑密钥…</translation>
    </message>
    <message>
      <source>Edit prompt…</source>
      <translation>编辑提示词…</translation>
    </message>
    <message>
      <source>Elapsed: %@</source>
      <translation>已用时间：%@</translation>
    </message>
    <message>
      <source>Fast Offline</source>
      <translation>快速离线</translation>
    </message>
    <message>
      <source>Global translation prompt</source>
      <translation>全局翻译提示词</translation>
    </message>
    <message>
      <source>I want to use my own AI models</source>
      <translation>我想使用自己的 AI 模型</translation>
    </message>
    <message>
      <source>Install Offline Engine…</source>
      <translation>安装离线引擎…</translation>
    </message>
    <message>
      <source>Installing offline engine…</source>
      <translation>正在安装离线引擎…</translation>
    </message>
    <message>
      <source>Loading models…</source>
      <translation>正在加载模型…</translation>
    </message>
    <message>
      <source>Model</source>
      <translation>模型</translation>
    </message>
    <message>
      <source>No API key set</source>
      <translation>未设置 API 密钥</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be saved.</source>
      <translation>没有正在运行的钥匙串服务，因此无法保存 API 密钥。</translation>
    </message>
    <message>
      <source>No model loaded</source>
      <translation>未加载模型</translation>
    </message>
    <message>
      <source>No models returned. You can type a model ID manually.</source>
      <translation>未返回任何模型。你可以手动输入模型 ID。</translation>
    </message>
    <message>
      <source>No network data for %@. Waiting to resume…</source>
      <translation>已 %@ 未收到网络数据。正在等待恢复…</translation>
    </message>
    <message>
      <source>Offline engine not installed</source>
      <translation>离线引擎未安装</translation>
    </message>
    <message>
      <source>Offline engine ready</source>
      <translation>离线引擎已就绪</translation>
    </message>
    <message>
      <source>Offline engine status</source>
      <translation>离线引擎状态</translation>
    </message>
    <message>
      <source>Offline install failed</source>
      <translation>离线引擎安装失败</translation>
    </message>
    <message>
      <source>Paste API key</source>
      <translation>粘贴 API 密钥</translation>
    </message>
    <message>
      <source>Placeholders: {{source}} {{target}}</source>
      <translation>占位符：{{source}} {{target}}</translation>
    </message>
    <message>
      <source>Platform</source>
      <translation>平台</translation>
    </message>
    <message>
      <source>Pro Mode</source>
      <translation>专业模式</translation>
    </message>
    <message>
      <source>Reading the API key from the keychain…</source>
      <translation>正在从钥匙串读取 API 密钥…</translation>
    </message>
    <message>
      <source>Refresh models</source>
      <translation>刷新模型</translation>
    </message>
    <message>
      <source>Reinstall…</source>
      <translation>重新安装…</translation>
    </message>
    <message>
      <source>Reset to default</source>
      <translation>恢复默认</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>保存</translation>
    </message>
    <message>
      <source>Smart Offline</source>
      <translation>智能离线</translation>
    </message>
    <message>
      <source>The API key could not be removed from Keychain.</source>
      <translation>无法从钥匙串中删除 API 密钥。</translation>
    </message>
    <message>
      <source>The API key could not be saved to Keychain. Try saving the key again.</source>
      <translation>无法将 API 密钥保存到钥匙串。请再次尝试保存密钥。</translation>
    </message>
    <message>
      <source>Translation Prompt</source>
      <translation>翻译提示词</translation>
    </message>
    <message>
      <source>Unlock…</source>
      <translation>解锁…</translation>
    </message>
    <message>
      <source>Velarix Best&amp;Fast (Online)</source>
      <translation>Velarix Best&amp;Fast（在线）</translation>
    </message>
    <message>
      <source>When this is on, more platforms appear in the Platform menu and you can enter your personal API key.</source>
      <translation>开启后，“平台”菜单中会出现更多平台，你可以输入自己的 API 密钥。</translation>
    </message>
  </context>
</TS>
