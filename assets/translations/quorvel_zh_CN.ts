<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AIAppManagerPage</name>
    <message>
        <source>AI App Manager</source>
        <translation>AI 应用管理</translation>
    </message>
    <message>
        <source>Add App</source>
        <translation>添加应用</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>未启用</translation>
    </message>
</context>
<context>
    <name>AboutAppPage</name>
    <message>
        <source>About App</source>
        <translation>关于应用</translation>
    </message>
    <message>
        <source>Version copied to clipboard</source>
        <translation>版本号已复制到剪贴板</translation>
    </message>
    <message>
        <source>Already the latest version</source>
        <translation>已经是最新版本</translation>
    </message>
    <message>
        <source>Update check failed: </source>
        <translation>检查更新失败：</translation>
    </message>
    <message>
        <source>Optimize Prompts, Unleash AI Potential</source>
        <translation>优化提示词释放 AI 潜能</translation>
    </message>
    <message>
        <source>Official Website</source>
        <translation>官方网址</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Version %1 ignored, %2 days remaining</source>
        <translation>已忽略 v%1 更新，%2 天后恢复提醒</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message>
        <source>User Agreement</source>
        <translation>用户协议</translation>
    </message>
    <message>
        <source>Open Source Licenses</source>
        <translation>开源协议</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>键盘快捷键</translation>
    </message>
    <message>
        <source>Optimize the prompt, or run both prompts when comparing</source>
        <translation>优化提示词；在对比页同时运行两个提示词</translation>
    </message>
    <message>
        <source>Stop the run; otherwise go back</source>
        <translation>停止运行；未在运行时返回</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Copy the whole result when it has focus and nothing is selected</source>
        <translation>结果编辑框获得焦点且未选中文字时，复制全部结果</translation>
    </message>
    <message>
        <source>Search the history</source>
        <translation>搜索历史记录</translation>
    </message>
    <message>
        <source>Add an item on the configuration, template and app lists</source>
        <translation>在配置、模板和应用列表中新增一项</translation>
    </message>
    <message>
        <source>Save a form</source>
        <translation>保存表单</translation>
    </message>
    <message>
        <source>Open the settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>Move to the next or previous control</source>
        <translation>移到下一个或上一个控件</translation>
    </message>
</context>
<context>
    <name>AddAppBottomSheet</name>
    <message>
        <source>Add App</source>
        <translation>添加应用</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
</context>
<context>
    <name>AnswerPane</name>
    <message>
        <source>%1s · first %2s</source>
        <translation>%1s · 首字 %2s</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>The answer will be displayed here...</source>
        <translation>回答将在此显示...</translation>
    </message>
</context>
<context>
    <name>ApiConfigCard</name>
    <message>
        <source>Please enter the API key again</source>
        <translation>请重新输入 API 密钥</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>已禁用</translation>
    </message>
    <message>
        <source>Toggle Enabled</source>
        <translation>切换启用状态</translation>
    </message>
</context>
<context>
    <name>ApiConfigDialogs</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ApiConfigFormPage</name>
    <message>
        <source>Please enter the API key again</source>
        <translation>请重新输入 API 密钥</translation>
    </message>
    <message>
        <source>Edit API Config</source>
        <translation>编辑 API 配置</translation>
    </message>
    <message>
        <source>Add API Config</source>
        <translation>添加 API 配置</translation>
    </message>
    <message>
        <source>Name is required</source>
        <translation>名称不能为空</translation>
    </message>
    <message>
        <source>API Key is required</source>
        <translation>API 密钥不能为空</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>确认删除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this config?</source>
        <translation>确定要删除此配置吗？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Discard changes?</source>
        <translation>放弃更改？</translation>
    </message>
    <message>
        <source>Your changes to this config will be lost.</source>
        <translation>对此配置的更改将会丢失。</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Save failed: </source>
        <translation>保存失败：</translation>
    </message>
    <message>
        <source>Deleted successfully</source>
        <translation>删除成功</translation>
    </message>
    <message>
        <source>Delete failed: </source>
        <translation>删除失败：</translation>
    </message>
    <message>
        <source>Config Name</source>
        <translation>配置名称</translation>
    </message>
    <message>
        <source>Toggle Enabled</source>
        <translation>切换启用状态</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>已禁用</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API 密钥</translation>
    </message>
    <message>
        <source>Reset Key</source>
        <translation>重置密钥</translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation>基础地址</translation>
    </message>
    <message>
        <source>Model ID</source>
        <translation>模型 ID</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>提供商</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>测试中...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>ApiConfigListPage</name>
    <message>
        <source>API Configuration</source>
        <translation>API 配置</translation>
    </message>
    <message>
        <source>Add API Config</source>
        <translation>添加 API 配置</translation>
    </message>
    <message>
        <source>No API configurations yet</source>
        <translation>暂无 API 配置</translation>
    </message>
</context>
<context>
    <name>ApiConfigRepository</name>
    <message>
        <source>Please enter the API key again</source>
        <translation>请重新输入 API 密钥</translation>
    </message>
</context>
<context>
    <name>ApiConfigSelection</name>
    <message>
        <source>No available model config, please add one</source>
        <translation>暂无可选模型配置，请添加</translation>
    </message>
    <message>
        <source>Add Now</source>
        <translation>立即添加</translation>
    </message>
</context>
<context>
    <name>ComparePage</name>
    <message>
        <source>Compare and Refine</source>
        <translation>对比与改进</translation>
    </message>
    <message>
        <source>Test message, sent under each system prompt</source>
        <translation>测试消息，会在两个系统提示词下分别发送</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Run both</source>
        <translation>同时运行</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Optimized</source>
        <translation>优化后</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
</context>
<context>
    <name>DialogRoute</name>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>DiscussionGroupPage</name>
    <message>
        <source>Join Discussion Group</source>
        <translation>加入交流群</translation>
    </message>
    <message>
        <source>QR code saved</source>
        <translation>二维码已保存</translation>
    </message>
    <message>
        <source>Save failed, please check folder permission</source>
        <translation>保存失败，请检查文件夹权限</translation>
    </message>
    <message>
        <source>Welcome to join our WeChat discussion group for latest updates, suggestions and feedback.</source>
        <translation>欢迎加入我们的微信交流群，获取最新资讯、提交建议与反馈。</translation>
    </message>
    <message>
        <source>Save QR Code</source>
        <translation>保存二维码</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 图片 (*.png)</translation>
    </message>
</context>
<context>
    <name>DocumentView</name>
    <message>
        <source>Failed to load content</source>
        <translation>内容加载失败</translation>
    </message>
</context>
<context>
    <name>GalleryDialog</name>
    <message>
        <source>Import data?</source>
        <translation>导入数据？</translation>
    </message>
    <message>
        <source>The page behind is blurred while the dialog is open; tapping outside closes it.</source>
        <translation>对话框打开时背后的页面会变模糊；点击对话框外部即可关闭。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
</context>
<context>
    <name>GalleryPage</name>
    <message>
        <source>Interface kit</source>
        <translation>界面组件</translation>
    </message>
    <message>
        <source>Glass cards</source>
        <translation>玻璃卡片</translation>
    </message>
    <message>
        <source>Blur 20 over shapes</source>
        <translation>图形上方的 20 模糊</translation>
    </message>
    <message>
        <source>Blur %1</source>
        <translation>模糊 %1</translation>
    </message>
    <message>
        <source>Fill %1 / %2</source>
        <translation>填充 %1 / %2</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>列表行</translation>
    </message>
    <message>
        <source>A row on its own card</source>
        <translation>独占卡片的一行</translation>
    </message>
    <message>
        <source>With a second line</source>
        <translation>带第二行文字</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Expandable row</source>
        <translation>可展开的行</translation>
    </message>
    <message>
        <source>Opened</source>
        <translation>已展开</translation>
    </message>
    <message>
        <source>Children show when it is open.</source>
        <translation>展开后显示子项。</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>A plain notice</source>
        <translation>普通通知</translation>
    </message>
    <message>
        <source>Optimization complete</source>
        <translation>优化完成</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>The prompt is empty</source>
        <translation>提示词为空</translation>
    </message>
    <message>
        <source>Export failed: disk full</source>
        <translation>导出失败：磁盘已满</translation>
    </message>
    <message>
        <source>No available model config, please add one</source>
        <translation>暂无可选模型配置，请添加</translation>
    </message>
    <message>
        <source>Add Now</source>
        <translation>立即添加</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>正在导入</translation>
    </message>
    <message>
        <source>Staggered entrance</source>
        <translation>依次入场</translation>
    </message>
    <message>
        <source>Block %1</source>
        <translation>区块 %1</translation>
    </message>
</context>
<context>
    <name>GlassAppBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>HistoryDetailPage</name>
    <message>
        <source>History Detail</source>
        <translation>历史详情</translation>
    </message>
    <message>
        <source>Use again</source>
        <translation>再次使用</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>Original Prompt</source>
        <translation>原始提示词</translation>
    </message>
    <message>
        <source>Optimized Prompt</source>
        <translation>优化后提示词</translation>
    </message>
    <message>
        <source>Show changes</source>
        <translation>显示改动</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Compare and refine</source>
        <translation>对比与改进</translation>
    </message>
    <message>
        <source>Refined from %1 with the feedback: %2</source>
        <translation>由 %1 按反馈改进：%2</translation>
    </message>
    <message>
        <source>Refined with the feedback: %1</source>
        <translation>按反馈改进：%1</translation>
    </message>
</context>
<context>
    <name>HistoryListPage</name>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Clear All History</source>
        <translation>清空所有历史</translation>
    </message>
    <message>
        <source>Confirm Clear</source>
        <translation>确认清空</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all history?</source>
        <translation>确定要清空所有历史记录吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>No optimization history yet</source>
        <translation>暂无优化历史</translation>
    </message>
    <message>
        <source>No records match the search</source>
        <translation>没有匹配的记录</translation>
    </message>
    <message>
        <source>Search prompts</source>
        <translation>搜索提示词</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>清除搜索</translation>
    </message>
</context>
<context>
    <name>HomeActions</name>
    <message>
        <source>No available model config, please add one</source>
        <translation>暂无可选模型配置，请添加</translation>
    </message>
    <message>
        <source>Add Now</source>
        <translation>立即添加</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Optimization complete</source>
        <translation>优化完成</translation>
    </message>
    <message>
        <source>Optimization cancelled</source>
        <translation>优化已取消</translation>
    </message>
</context>
<context>
    <name>ImportConfirmDialog</name>
    <message>
        <source>Import Data</source>
        <translation>导入数据</translation>
    </message>
    <message>
        <source>Import will overwrite data with same ID, new data will be appended. Continue?</source>
        <translation>导入将覆盖同 ID 数据，新数据将追加。确定继续？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
</context>
<context>
    <name>ModelListDialog</name>
    <message>
        <source>Select Model</source>
        <translation>选择模型</translation>
    </message>
    <message numerus="yes">
        <source>%n models</source>
        <translation>
            <numerusform>%n 个模型</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Search models</source>
        <translation>搜索模型</translation>
    </message>
    <message>
        <source>No models found</source>
        <translation>未找到模型</translation>
    </message>
</context>
<context>
    <name>OnboardingBottomSheet</name>
    <message>
        <source>Your Prompt</source>
        <translation>你的提示词</translation>
    </message>
    <message>
        <source>Write a copy for a [Smart Portable Thermos], make it attractive.</source>
        <translation>请为一款【智能便携保温杯】写文案,要吸引人一点。</translation>
    </message>
    <message>
        <source>Vague Requirements</source>
        <translation>需求模糊</translation>
    </message>
    <message>
        <source>No platform/audience specified</source>
        <translation>未指定平台/人群</translation>
    </message>
    <message>
        <source>Missing Selling Points</source>
        <translation>卖点缺失</translation>
    </message>
    <message>
        <source>Core advantages not highlighted</source>
        <translation>未突出核心优势</translation>
    </message>
    <message>
        <source>Length Uncontrolled</source>
        <translation>长度失控</translation>
    </message>
    <message>
        <source>No word limit</source>
        <translation>无字数限制</translation>
    </message>
    <message>
        <source>Optimize Prompt</source>
        <translation>提示词优化</translation>
    </message>
    <message>
        <source>Optimized Copy</source>
        <translation>优化后文案</translation>
    </message>
    <message>
        <source>Write 3 viral promotional copies for a [Smart Portable Thermos] suitable for short videos, requirements:</source>
        <translation>请为一款【智能便携保温杯】撰写 3 条适合短视频的爆款推广文案，要求：</translation>
    </message>
    <message>
        <source>  - Youthful, visual, and conversational style</source>
        <translation>  - 风格年轻化、有画面感、口语化</translation>
    </message>
    <message>
        <source>  - Highlight three key features: 24-hour insulation, lightweight &amp; leak-proof, high aesthetics</source>
        <translation>  - 突出 24 小时长效保温、轻便防漏、颜值高三大卖点</translation>
    </message>
    <message>
        <source>  - Each within 90 words, with emotional hooks, ready to publish</source>
        <translation>  - 每条控制在 90 字以内，自带情绪钩子，适合直接发布</translation>
    </message>
    <message>
        <source>24h Insulation</source>
        <translation>24小时长效保温</translation>
    </message>
    <message>
        <source>Lightweight &amp; Leak-proof</source>
        <translation>轻便防漏</translation>
    </message>
    <message>
        <source>High Aesthetics</source>
        <translation>颜值高</translation>
    </message>
    <message>
        <source>TikTok</source>
        <translation>抖音</translation>
    </message>
    <message>
        <source>24h constant temp! Light enough for your bag, so pretty people ask for the link</source>
        <translation>24h恒温锁鲜!轻到能放包里,颜值高到被追着问链接🔥</translation>
    </message>
    <message>
        <source>Instagram</source>
        <translation>小红书</translation>
    </message>
    <message>
        <source>OMG! This thermos made me love drinking water  24h insulation + gorgeous design</source>
        <translation>救命!这个保温杯让我爱上喝水✨ 24h保温+高颜值</translation>
    </message>
    <message>
        <source>6396 users have improved their copy conversion rate with it</source>
        <translation>已有 6396 位用户用它提升文案转化率</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>开始体验</translation>
    </message>
</context>
<context>
    <name>OpenSourcePage</name>
    <message>
        <source>Open Source Licenses</source>
        <translation>开源协议</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>This screen is not built yet.</source>
        <translation>此页面尚未完成。</translation>
    </message>
    <message>
        <source>Location: %1</source>
        <translation>位置：%1</translation>
    </message>
    <message>
        <source>All routes</source>
        <translation>全部路由</translation>
    </message>
</context>
<context>
    <name>PrivacyPolicyPage</name>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
</context>
<context>
    <name>PromptInput</name>
    <message>
        <source>Optimizing...</source>
        <translation>正在优化...</translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation>优化</translation>
    </message>
    <message>
        <source>Original Prompt</source>
        <translation>原始提示词</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Enter or paste your prompt here...</source>
        <translation>在此输入或粘贴您的提示词...</translation>
    </message>
</context>
<context>
    <name>PromptTabBar</name>
    <message>
        <source>User Prompt</source>
        <translation>用户提示词</translation>
    </message>
    <message>
        <source>System Prompt</source>
        <translation>系统提示词</translation>
    </message>
</context>
<context>
    <name>ProviderSelectorDialog</name>
    <message>
        <source>Select Provider</source>
        <translation>选择提供商</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RefinePanel</name>
    <message>
        <source>Versions</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Show changes</source>
        <translation>显示改动</translation>
    </message>
    <message>
        <source>Use this version</source>
        <translation>使用此版本</translation>
    </message>
    <message>
        <source>Feedback: %1</source>
        <translation>反馈：%1</translation>
    </message>
    <message>
        <source>What should change? For example: shorter, add two examples</source>
        <translation>希望怎样修改？例如：更简短、加两个示例</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Refine</source>
        <translation>改进</translation>
    </message>
</context>
<context>
    <name>ResultPage</name>
    <message>
        <source>Optimized Prompt</source>
        <translation>优化后提示词</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Compare and refine</source>
        <translation>对比与改进</translation>
    </message>
</context>
<context>
    <name>ResultPanel</name>
    <message>
        <source>Optimized result will be displayed here...</source>
        <translation>优化结果将在此显示...</translation>
    </message>
    <message>
        <source>Optimized Prompt</source>
        <translation>优化后提示词</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Compare and refine</source>
        <translation>对比与改进</translation>
    </message>
</context>
<context>
    <name>RouterErrorPage</name>
    <message>
        <source>Page Not Found</source>
        <translation>页面未找到</translation>
    </message>
    <message>
        <source>No page at %1</source>
        <translation>没有与 %1 对应的页面</translation>
    </message>
    <message>
        <source>Go to home page</source>
        <translation>返回首页</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Email copied to clipboard</source>
        <translation>邮箱已复制到剪贴板</translation>
    </message>
    <message>
        <source>WeChat ID copied to clipboard</source>
        <translation>微信号已复制到剪贴板</translation>
    </message>
    <message>
        <source>Data exported successfully</source>
        <translation>数据导出成功</translation>
    </message>
    <message>
        <source>Data imported successfully</source>
        <translation>数据导入成功</translation>
    </message>
    <message>
        <source>Model Configuration</source>
        <translation>模型配置</translation>
    </message>
    <message>
        <source>Template Management</source>
        <translation>模板管理</translation>
    </message>
    <message>
        <source>AI App Manager</source>
        <translation>AI 应用管理</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Data Management</source>
        <translation>数据管理</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>导出数据</translation>
    </message>
    <message>
        <source>Export all configs, templates and history</source>
        <translation>导出所有配置、模板和历史记录</translation>
    </message>
    <message>
        <source>Import Data</source>
        <translation>导入数据</translation>
    </message>
    <message>
        <source>Restore data from backup file</source>
        <translation>从备份文件恢复数据</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于应用</translation>
    </message>
    <message>
        <source>About App</source>
        <translation>关于应用</translation>
    </message>
    <message>
        <source>Contact Author</source>
        <translation>联系作者</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>WeChat</source>
        <translation>微信</translation>
    </message>
    <message>
        <source>Join Discussion Group</source>
        <translation>加入交流群</translation>
    </message>
    <message>
        <source>Backup files (*.json)</source>
        <translation>备份文件 (*.json)</translation>
    </message>
</context>
<context>
    <name>StartupErrorPage</name>
    <message>
        <source>Another Quorvel window or quorvel-cli is using the data. Close other Quorvel windows or quorvel-cli, then retry.</source>
        <translation>另一个 Quorvel 窗口或 quorvel-cli 正在使用数据。请关闭其他 Quorvel 窗口或 quorvel-cli，然后重试。</translation>
    </message>
    <message>
        <source>The database file is damaged; it was left untouched. Move it elsewhere or restore a copy, then retry. Quorvel will create a new, empty database if none is there.</source>
        <translation>数据库文件已损坏，未做任何改动。请将其移走或恢复备份，然后重试。如果该位置没有数据库文件，Quorvel 会新建一个空数据库。</translation>
    </message>
    <message>
        <source>Check that the data folder can be written and the disk is not full, then retry.</source>
        <translation>请确认数据文件夹可写且磁盘未满，然后重试。</translation>
    </message>
    <message>
        <source>Quorvel could not start</source>
        <translation>Quorvel 无法启动</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>TemplateCard</name>
    <message>
        <source>Built-in</source>
        <translation>内置</translation>
    </message>
</context>
<context>
    <name>TemplateFormPage</name>
    <message>
        <source>Edit Template</source>
        <translation>编辑模板</translation>
    </message>
    <message>
        <source>Add Template</source>
        <translation>添加模板</translation>
    </message>
    <message>
        <source>Name is required</source>
        <translation>名称不能为空</translation>
    </message>
    <message>
        <source>System role content is required</source>
        <translation>系统角色内容不能为空</translation>
    </message>
    <message>
        <source>Deleted successfully</source>
        <translation>删除成功</translation>
    </message>
    <message>
        <source>Template Name</source>
        <translation>模板名称</translation>
    </message>
    <message>
        <source>Template Type</source>
        <translation>模板类型</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>System Role Content</source>
        <translation>系统角色内容</translation>
    </message>
    <message>
        <source>Use the originalPrompt placeholder for user input</source>
        <translation>使用 originalPrompt 占位符代表用户输入</translation>
    </message>
    <message>
        <source>User Role Content</source>
        <translation>用户角色内容</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>确认删除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this template?</source>
        <translation>确定要删除此模板吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TemplateListPage</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>User Prompt Optimize</source>
        <translation>用户提示词优化</translation>
    </message>
    <message>
        <source>System Prompt Optimize</source>
        <translation>系统提示词优化</translation>
    </message>
    <message>
        <source>Template Management</source>
        <translation>模板管理</translation>
    </message>
    <message>
        <source>Add Template</source>
        <translation>添加模板</translation>
    </message>
    <message>
        <source>No templates yet</source>
        <translation>暂无模板</translation>
    </message>
</context>
<context>
    <name>TemplateTypeSelector</name>
    <message>
        <source>User Prompt Optimize</source>
        <translation>用户提示词优化</translation>
    </message>
    <message>
        <source>System Prompt Optimize</source>
        <translation>系统提示词优化</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>New Version Available: </source>
        <translation>发现新版本：</translation>
    </message>
    <message>
        <source>Remind me in 3 days</source>
        <translation>3天内不再提醒</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>UserAgreementPage</name>
    <message>
        <source>User Agreement</source>
        <translation>用户协议</translation>
    </message>
</context>
<context>
    <name>VersionDiff</name>
    <message>
        <source>Changes from</source>
        <translation>对比</translation>
    </message>
    <message>
        <source>to</source>
        <translation>与</translation>
    </message>
</context>
<context>
    <name>quorvel::ApiConfigFormController</name>
    <message>
        <source>Base URL is required</source>
        <translation>基础地址不能为空</translation>
    </message>
    <message>
        <source>Please enter a valid URL</source>
        <translation>请输入有效的 URL</translation>
    </message>
    <message>
        <source>API Key is required</source>
        <translation>API 密钥不能为空</translation>
    </message>
    <message>
        <source>Failed to load models: </source>
        <translation>加载模型失败：</translation>
    </message>
    <message>
        <source>No models found</source>
        <translation>未找到模型</translation>
    </message>
    <message>
        <source>Model ID is required</source>
        <translation>模型 ID 不能为空</translation>
    </message>
    <message>
        <source>API connection successful</source>
        <translation>API 连接成功</translation>
    </message>
</context>
<context>
    <name>quorvel::DataTransferNotifier</name>
    <message>
        <source>Export failed: </source>
        <translation>导出失败：</translation>
    </message>
    <message>
        <source>Invalid backup file</source>
        <translation>无效的备份文件</translation>
    </message>
    <message>
        <source>Import failed: </source>
        <translation>导入失败：</translation>
    </message>
</context>
<context>
    <name>quorvel::TransferProgressNotice</name>
    <message>
        <source>Exporting data…</source>
        <translation>正在导出数据…</translation>
    </message>
    <message>
        <source>Importing data…</source>
        <translation>正在导入数据…</translation>
    </message>
</context>
</TS>
